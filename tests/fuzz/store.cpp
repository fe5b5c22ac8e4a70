// The variable store against whatever "tavVars.json" may hold: start-up reads
// it, a name is looked up, saved and looked up again, and the store is reset.
// Input: the name to save on the first line, the file's bytes after it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "shell/VarStore.h"

using namespace tb;

namespace {

Engine* g_engine = nullptr;

// What the store gives for each name it holds, as it would write it out.
std::map<std::string, std::string> readable() {
    std::map<std::string, std::string> out;
    if (!tavVar()) return out;
    for (const auto& r : *tavVar())
        if (!out.count(r.name)) out[r.name] = r.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out;
}

bool isUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static std::unique_ptr<Engine> e = fuzz::quietEngine(fuzz::scratch() + "docs/");
    g_engine = e.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = in.find('\n');
    const std::string name = in.substr(0, nl);
    const std::string file = nl == std::string::npos ? std::string() : in.substr(nl + 1);
    const std::string path = tavVarPath();
    fuzz::require(!path.empty(), "the store has no file");
    fuzz::putFile(path, file);

    tavVarInit();
    const auto before = readable();
    const auto held = tavVarCheck(name);
    fuzz::require(held.has_value() == (before.count(name) == 1), "a held name is not found, or the reverse");

    // A value that carries the input's own bytes.
    const nlohmann::json value = {{"n", static_cast<long long>(size)}, {"name", name}, {"list", {1, 2.5, nullptr}}};
    saveTavoVars(name, value);
    // A name that is not UTF-8 cannot be written as JSON as it is; whatever
    // the store makes of it, the rest of the store stays.
    if (isUtf8(name)) {
        const auto got = tavVarCheck(name);
        fuzz::require(got.has_value() && *got == value, "a saved value does not read back");
    }
    // Every other name the store held keeps its value.
    const auto after = readable();
    for (const auto& [n, v] : before) {
        if (n == name) continue;
        auto it = after.find(n);
        fuzz::require(it != after.end() && it->second == v, "saving one name lost or changed another");
    }

    zeroesTavoVars();
    fuzz::require(!tavVarCheck(name).has_value(), "a reset store still holds a name");
    return 0;
}
