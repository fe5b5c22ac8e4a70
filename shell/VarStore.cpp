#include "shell/VarStore.h"

#include "engine/app/Engine.h"
#include "engine/system/Files.h"

namespace tb {

namespace {

std::optional<std::vector<TavRecord>> g_tavVar;

// The marker is not JSON, so it decodes to no value, as does anything that is
// not an array. Elements that are not records with a text name are skipped.
std::optional<std::vector<TavRecord>> decode(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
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

std::string encode(const std::vector<TavRecord>& records) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& r : records) arr.push_back({{"name", r.name}, {"value", r.value}});
    return arr.dump();
}

void readIntoTavVar() {
    const std::string path = tavVarPath();
    auto text = path.empty() ? std::nullopt : readTextFile(path);
    g_tavVar = text ? decode(*text) : std::nullopt;
}

bool write(const std::string& content) {
    const std::string path = tavVarPath();
    if (path.empty()) return false;
    if (!writeTextFileAtomic(path, content)) {
        Console::diag("cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<TavRecord>>& tavVar() { return g_tavVar; }

std::string tavVarPath() {
    if (!hasEngine() || !engine().system || engine().system->documentsDir.empty()) return "";
    return engine().system->documentsDir + kTavFile;
}

void tavVarInit() {
    const std::string path = tavVarPath();
    if (path.empty()) {
        Console::diag("no documents folder: the variable store is off");
        g_tavVar.reset();
        return;
    }
    if (!readTextFile(path)) write(kTavMarker);
    readIntoTavVar();
}

std::optional<nlohmann::json> tavVarCheck(const std::string& name) {
    readIntoTavVar();
    if (!g_tavVar) return std::nullopt;
    for (const auto& r : *g_tavVar)
        if (r.name == name) return r.value;
    return std::nullopt;
}

void zeroesTavoVars() { write(kTavMarker); }

void saveTavoVars(const std::string& name, const nlohmann::json& value) {
    const std::string path = tavVarPath();
    if (path.empty()) return;
    auto text = readTextFile(path);
    const std::vector<TavRecord> fresh{{name, value}};
    if (!text) {
        // The file cannot be read (gone, or unreadable): start a fresh store
        // holding the pair rather than dropping it.
        write(encode(fresh));
    } else if (text->substr(0, text->find('\n')) == kTavMarker) {
        write(encode(fresh));
    } else {
        // The records held in memory are the ones that get written. When
        // there are none (the file held neither the marker nor an array, or
        // changed behind our back), what the file holds is used if it is an
        // array; anything else is treated like the marker: the store starts
        // again as a one-element array.
        std::optional<std::vector<TavRecord>> base = g_tavVar;
        if (!base) base = decode(*text);
        if (!base) {
            write(encode(fresh));
        } else {
            bool found = false;
            for (auto& r : *base)
                if (r.name == name) {
                    r.value = value;
                    found = true;
                }
            if (g_tavVar)
                for (auto& r : *g_tavVar)
                    if (r.name == name) r.value = value;
            if (!found) base->push_back({name, value});
            write(encode(*base));
        }
    }
    readIntoTavVar();
}

void saveTavoVars(const nlohmann::json& pair) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
        Console::diag("saveTavoVars: wants a name and a value");
        return;
    }
    saveTavoVars(pair[0].get<std::string>(), pair[1]);
}

}  // namespace tb
