// The settings file as a deployment might leave it: any bytes. Whatever it
// holds, every setting comes out usable (its own value when good, the
// built-in one otherwise) and the catalogue keeps its 35 addresses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/Settings.h"

using namespace tb;

namespace {

bool webAddress(const std::string& s) {
    if (s.rfind("https://", 0) != 0 && s.rfind("http://", 0) != 0) return false;
    for (unsigned char c : s)
        if (c <= 32 || c == 127) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratch() + "settings.json";
    fuzz::putFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const Settings s = loadSettings(path);

    fuzz::require(s.analyticsKey.size() == 20, "the analytics key is not 20 characters");
    fuzz::require(!s.socialAppId.empty(), "no social application identifier");
    fuzz::require(webAddress(s.shareLink) && webAddress(s.sharePicture), "a share address is not a web address");
    fuzz::require(webAddress(s.portalBase) && s.portalBase.back() == '/', "the portal base is not a folder address");
    fuzz::require(s.catalogue.size() == defaultSettings().catalogue.size(), "the catalogue lost or gained entries");
    for (const auto& a : s.catalogue) fuzz::require(webAddress(a), "a catalogue entry is not a web address");

    // Every catalogue item of every tab opens one of the addresses, or none.
    setSettings(s);
    for (const char* tab : {"story", "games", "apps"})
        for (int item = 0; item <= 28; ++item) {
            const std::string a = catalogueAddress(tab, item);
            fuzz::require(a.empty() || webAddress(a), "a catalogue item opens something that is no web address");
        }
    setSettings(defaultSettings());
    return 0;
}
