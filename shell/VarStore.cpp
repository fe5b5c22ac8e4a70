#include "shell/VarStore.h"

#include "engine/app/Engine.h"
#include "engine/system/Files.h"
#include "engine/system/Json.h"

namespace tb {

namespace {

TavVars g_tavVar;

// What the store's file holds, as far as the game could tell.
struct StoreFile {
    enum class Status {
        Missing,     // no file: a fresh one may be made
        Unreadable,  // something is there that cannot be read: never replaced
        Read,
    };
    Status status = Status::Missing;
    std::string why;       // Unreadable: the reason
    bool marker = false;   // Read: the first line is the empty marker
    TavVars records;       // Read: the decoded array, if it is one
};

// The marker is not JSON, so it decodes to no value, as does anything that is
// not an array. Elements that are not records with a text name are skipped.
TavVars decodeParsed(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<TavRecord> out;
    for (const auto& e : j) {
        if (!e.is_object()) continue;
        auto n = e.find("name");
        if (n == e.end() || !n->is_string()) continue;
        auto v = e.find("value");
        out.push_back({n->get<std::string>(), v == e.end() ? nlohmann::json() : *v});
    }
    return out;
}

StoreFile readStore(const std::string& path) {
    StoreFile f;
    FileRead r = readRegularFile(path, kTavMaxBytes);
    if (r.missing()) return f;
    if (!r.ok()) {
        f.status = StoreFile::Status::Unreadable;
        f.why = r.error;
        return f;
    }
    JsonParse p = parseJsonBounded(r.bytes);
    if (p.tooDeep()) {
        f.status = StoreFile::Status::Unreadable;
        f.why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return f;
    }
    f.status = StoreFile::Status::Read;
    f.marker = r.bytes.substr(0, r.bytes.find('\n')) == kTavMarker;
    if (p.ok()) f.records = decodeParsed(p.value);
    return f;
}

// Read the file again into the records held. A file that cannot be read
// leaves them as they are: for this run they are all the store there is.
void refresh(TavVars& vars, const StoreFile& f) {
    if (f.status == StoreFile::Status::Unreadable) return;
    vars = f.records;
}
void refresh(const std::string& path, TavVars& vars) { refresh(vars, readStore(path)); }

// Every record of the name takes the value; a new name goes last.
void setIn(std::vector<TavRecord>& records, const std::string& name, const nlohmann::json& value) {
    bool found = false;
    for (auto& r : records)
        if (r.name == name) {
            r.value = value;
            found = true;
        }
    if (!found) records.push_back({name, value});
}

std::string encode(const std::vector<TavRecord>& records) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& r : records) arr.push_back({{"name", r.name}, {"value", r.value}});
    // Saves refuse bad text before they get here; should any slip through,
    // it is replaced rather than thrown over.
    return arr.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool write(const std::string& path, const std::string& content) {
    if (path.empty()) return false;
    // writeTextFileAtomic says on stderr what went wrong.
    return writeTextFileAtomic(path, content, NewFileMode::Document);
}

// Why a pair cannot go into the store ("" when it can): its text must be
// UTF-8 to be written as JSON, and the file it makes must be one the store
// can read back (the record and the list around the value count too).
std::string refusal(const std::string& name, const nlohmann::json& value) {
    if (!isValidUtf8(name)) return "the name is not valid UTF-8 text";
    switch (checkJsonValue(value, kMaxJsonDepth - 2)) {
        case JsonCheck::BadText: return "the value holds text that is not valid UTF-8";
        case JsonCheck::TooDeep: return "the value is nested too deeply to be read back";
        case JsonCheck::Ok: break;
    }
    return "";
}

}  // namespace

TavVars& tavVar() { return g_tavVar; }

TavVars decodeTavVars(std::string_view text) {
    JsonParse p = parseJsonBounded(text);
    return p.ok() ? decodeParsed(p.value) : std::nullopt;
}

std::string tavVarPath() {
    if (!hasEngine() || !engine().system || engine().system->documentsDir.empty()) return "";
    return engine().system->documentsDir + kTavFile;
}

void tavVarInitAt(const std::string& path, TavVars& vars) {
    StoreFile f = readStore(path);
    if (f.status == StoreFile::Status::Unreadable) {
        Console::diag("variable store: cannot read " + path + " (" + f.why + "); it is left as it is");
        vars.reset();
        return;
    }
    if (f.status == StoreFile::Status::Missing) {
        write(path, kTavMarker);
        f = readStore(path);
    }
    refresh(vars, f);
    if (f.status != StoreFile::Status::Read) vars.reset();
}

std::optional<nlohmann::json> tavVarCheckAt(const std::string& path, TavVars& vars, const std::string& name) {
    refresh(path, vars);
    if (!vars) return std::nullopt;
    for (const auto& r : *vars)
        if (r.name == name) return r.value;
    return std::nullopt;
}

void zeroesTavoVarsAt(const std::string& path, TavVars& vars) {
    if (StoreFile f = readStore(path); f.status == StoreFile::Status::Unreadable) {
        Console::diag("variable store: cannot read " + path + " (" + f.why +
                      "); it is left as it is, only the records held in memory are cleared");
        vars.reset();
        return;
    }
    write(path, kTavMarker);
}

void saveTavoVarsAt(const std::string& path, TavVars& vars, const std::string& name, const nlohmann::json& value) {
    if (path.empty()) return;
    if (std::string why = refusal(name, value); !why.empty()) {
        Console::diag("saveTavoVars: " + why + "; the pair is not saved");
        return;
    }
    const StoreFile f = readStore(path);
    if (f.status == StoreFile::Status::Unreadable) {
        Console::diag("variable store: cannot read " + path + " (" + f.why +
                      "); nothing is written, the pair is kept in memory for this run");
        if (!vars) vars.emplace();
        setIn(*vars, name, value);
        return;
    }
    std::vector<TavRecord> records;
    if (f.status == StoreFile::Status::Read && !f.marker) {
        // The records held in memory are the ones that get written. When
        // there are none (the file held neither the marker nor an array, or
        // changed behind our back), what the file holds is used if it is an
        // array; anything else is treated like the marker: the store starts
        // again as a one-element array.
        if (vars)
            records = *vars;
        else if (f.records)
            records = *f.records;
    }
    // No file (gone, or never made) or the marker: a fresh store holding the
    // pair rather than dropping it.
    setIn(records, name, value);
    const std::string text = encode(records);
    // A file the store could not read back would shut it out for good.
    if (text.size() > kTavMaxBytes) {
        Console::diag("saveTavoVars: the store would grow past " + std::to_string(kTavMaxBytes) +
                      " bytes; the pair is not saved");
        return;
    }
    if (vars && f.status == StoreFile::Status::Read && !f.marker)
        for (auto& r : *vars)
            if (r.name == name) r.value = value;
    write(path, text);
    refresh(path, vars);
}

void tavVarInit() {
    const std::string path = tavVarPath();
    if (path.empty()) {
        Console::diag("no documents folder: the variable store is off");
        g_tavVar.reset();
        return;
    }
    tavVarInitAt(path, g_tavVar);
}

std::optional<nlohmann::json> tavVarCheck(const std::string& name) {
    const std::string path = tavVarPath();
    if (path.empty()) {
        g_tavVar.reset();
        return std::nullopt;
    }
    return tavVarCheckAt(path, g_tavVar, name);
}

void zeroesTavoVars() {
    const std::string path = tavVarPath();
    if (!path.empty()) zeroesTavoVarsAt(path, g_tavVar);
}

void saveTavoVars(const std::string& name, const nlohmann::json& value) {
    const std::string path = tavVarPath();
    if (!path.empty()) saveTavoVarsAt(path, g_tavVar, name, value);
}

void saveTavoVars(const nlohmann::json& pair) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
        Console::diag("saveTavoVars: wants a name and a value");
        return;
    }
    saveTavoVars(pair[0].get<std::string>(), pair[1]);
}

}  // namespace tb
