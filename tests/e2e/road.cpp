/*
 * Starts a short-lived game process to learn whether it accepts a goto to the scene, then
 * remembers the answer by name.
 */
#include "e2e/road.h"

#include <map>

namespace tb::e2e {

bool gameHasScene(const std::string& name) {
    static std::map<std::string, bool> known;
    auto it = known.find(name);
    if (it != known.end()) return it->second;
    GameProcess g;
    const bool has = g.send("goto " + name) == "@ ok";
    g.send("quit");
    g.wait();
    return known[name] = has;
}

}  // namespace tb::e2e
