#pragma once
#include <optional>
#include <string>

namespace tb {

// Read a whole file; nullopt when it cannot be opened.
std::optional<std::string> readTextFile(const std::string& path);
// Write by atomic replace (temporary file in the same folder, then rename).
bool writeTextFileAtomic(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

}  // namespace tb
