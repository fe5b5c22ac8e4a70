/*
 * Appends each named event as one JSON line to a file in the documents folder, once init has
 * accepted a key. An event that cannot be logged is reported to the console and dropped, never
 * queued.
 */
#include "engine/analytics/Analytics.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/core/Console.h"

namespace tb {

bool Analytics::validKey(const std::string& key) {
    if (key.size() != 20) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool Analytics::init(const std::string& key) {
    // A malformed key leaves started_ as it was, so it does not stop logging that an earlier key
    // began.
    if (!validKey(key)) {
        Console::diag("analytics: the key must be 20 upper-case letters and digits; not started");
        return false;
    }
    started_ = true;
    return true;
}

void Analytics::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    if (!started_) {
        Console::diag("analytics: not started, event \"" + name + "\" dropped");
        return;
    }
    std::string dir = dir_;
    if (dir.empty() && hasEngine() && engine().system) dir = engine().system->documentsDir;
    if (dir.empty()) {
        Console::diag("analytics: no documents folder, event \"" + name + "\" dropped");
        return;
    }
    if (dir.back() != '/') dir += '/';

    nlohmann::json line;
    line["event"] = name;
    // Without this, an event with no parameters would write null instead of an empty object.
    line["params"] = nlohmann::json::object();
    for (const auto& [k, v] : params) line["params"][k] = v;
    line["t"] = hasEngine() ? static_cast<long long>(engine().clock.wallSeconds())
                            : static_cast<long long>(std::time(nullptr));

    std::ofstream out(dir + "analytics.jsonl", std::ios::app | std::ios::binary);
    // Names and values come from the game, but a stray byte must not cost
    // the whole line: invalid UTF-8 is replaced rather than thrown on.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Writes are buffered, so the stream is tested only after the flush; count_ then counts just
    // the lines that went through.
    out.flush();
    if (!out) {
        Console::diag("analytics: cannot write " + dir + "analytics.jsonl");
        return;
    }
    ++count_;
}

}  // namespace tb
