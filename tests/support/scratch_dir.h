#pragma once
// Folders of a test's own under the temporary folder.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tb::testsupport {

// A new empty folder "<prefix>XXXXXX" under the temporary folder, with a
// trailing slash. Throws when it cannot be made, so that no caller goes on
// to use (and remove) some other folder.
inline std::string makeScratchDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a folder from " + tmpl);
    return std::string(buf.data()) + "/";
}

// A scratch folder removed with everything in it at the end. dir ends in a
// slash unless asked not to.
struct ScratchDir {
    std::string dir;
    explicit ScratchDir(const std::string& prefix, bool trailingSlash = true) : dir(makeScratchDir(prefix)) {
        if (!trailingSlash) dir.pop_back();
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace tb::testsupport
