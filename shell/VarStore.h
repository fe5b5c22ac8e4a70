#pragma once
// The variable store: "tavVars.json" in the documents folder. It holds either
// the empty marker "{{}}" or a JSON array of {"name": ..., "value": ...} in
// the order the names were first saved. `tavVar` holds the decoded records,
// or no value while the file holds the marker (or anything but an array).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tb {

inline constexpr const char* kTavFile = "tavVars.json";
inline constexpr const char* kTavMarker = "{{}}";

struct TavRecord {
    std::string name;
    nlohmann::json value;
};

// The decoded content of the store.
std::optional<std::vector<TavRecord>>& tavVar();

// Start-up: create the file with the marker when it cannot be read, then
// read it into tavVar.
void tavVarInit();
// The stored value of a name (the file is read again first), or no value.
std::optional<nlohmann::json> tavVarCheck(const std::string& name);
// Store a name and its value: an existing name keeps its place and takes the
// new value, a new one goes last.
void saveTavoVars(const std::string& name, const nlohmann::json& value);
// The pair form: a list of two elements, the name (text) first.
void saveTavoVars(const nlohmann::json& pair);
// Reset the file to the empty marker.
void zeroesTavoVars();

// Full path of the store file ("" when there is no documents folder).
std::string tavVarPath();

}  // namespace tb
