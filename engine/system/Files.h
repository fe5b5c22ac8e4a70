#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace tb {

// A file read whole. Only a regular file is read, and never in a way that can
// block: a pipe, socket, device or folder in its place counts as a file that
// cannot be read, as does one larger than the reader's bound.
struct FileRead {
    enum class Status {
        Ok,       // bytes holds the file
        Missing,  // nothing is there
        Failed,   // something is there that could not be read; error says why
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error;

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
};

FileRead readRegularFile(const std::string& path,
                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// Read a whole regular file; nullopt when it cannot be read.
std::optional<std::string> readTextFile(const std::string& path);

// The mode a newly created file gets (a replaced file keeps its own):
// Private is for the game's eyes only (0600); Document is the ordinary mode of
// a user's documents (0666 less the umask), like any program's new file.
enum class NewFileMode { Private, Document };

// Write by atomic replace (temporary file in the same folder, then rename).
bool writeTextFileAtomic(const std::string& path, const std::string& content,
                         NewFileMode mode = NewFileMode::Private);
bool fileExists(const std::string& path);

}  // namespace tb
