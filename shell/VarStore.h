#pragma once
// The variable store: "tavVars.json" in the documents folder. It holds either
// the empty marker "{{}}" or a JSON array of {"name": ..., "value": ...} in
// the order the names were first saved. `tavVar` holds the decoded records,
// or no value while the file holds the marker (or anything but an array).
//
// A store file that is there but cannot be read (no permission, not a regular
// file, larger than kTavMaxBytes, nested too deeply) is never replaced: the
// player's records may still be in it. Saves then go to memory only, for the
// rest of the run.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tb {

inline constexpr const char* kTavFile = "tavVars.json";
inline constexpr const char* kTavMarker = "{{}}";
// A real store holds a few small pairs; a file above this is not read.
inline constexpr std::size_t kTavMaxBytes = 1024 * 1024;

struct TavRecord {
    std::string name;
    nlohmann::json value;
};
using TavVars = std::optional<std::vector<TavRecord>>;

// The decoded content of the store.
TavVars& tavVar();

// Start-up: create the file with the marker when there is none, then read it
// into tavVar.
void tavVarInit();
// The stored value of a name (the file is read again first), or no value.
std::optional<nlohmann::json> tavVarCheck(const std::string& name);
// Store a name and its value: an existing name keeps its place and takes the
// new value, a new one goes last. A name or value that is not valid UTF-8
// text, or that could not be read back, is refused with a line on stderr.
void saveTavoVars(const std::string& name, const nlohmann::json& value);
// The pair form: a list of two elements, the name (text) first.
void saveTavoVars(const nlohmann::json& pair);
// Reset the file to the empty marker.
void zeroesTavoVars();

// Full path of the store file ("" when there is no documents folder).
std::string tavVarPath();

// The same operations on a store file of the caller's choosing and the
// records held for it; the ones above use tavVarPath() and tavVar(). No
// engine is needed.
void tavVarInitAt(const std::string& path, TavVars& vars);
std::optional<nlohmann::json> tavVarCheckAt(const std::string& path, TavVars& vars, const std::string& name);
void saveTavoVarsAt(const std::string& path, TavVars& vars, const std::string& name, const nlohmann::json& value);
void zeroesTavoVarsAt(const std::string& path, TavVars& vars);
// The records a store's text holds: none for the marker, for anything that
// is not a JSON array, and for text nested too deeply.
TavVars decodeTavVars(std::string_view text);

}  // namespace tb
