#pragma once
// The headless driver: reads commands one per line and plays the game on the
// virtual clock. Commands: advance MS, tap X Y, drag X1 Y1 X2 Y2 STEPS,
// key NAME PHASE, orientation TYPE, alert N, shot FILE.png, goto SCENE,
// state, quit. Replies begin with "@".
#include <functional>
#include <istream>
#include <string>

namespace tb {

class Engine;

// Game-supplied fields of the "state" reply, as " skoring=... mundur=... temp=...".
using StateFields = std::function<std::string()>;

// Run one command; returns false on "quit" (or when the game asked to exit).
bool runDriverCommand(Engine& e, const std::string& line, const StateFields& fields);
// Run every line of the stream until quit or end of input.
int runDriver(Engine& e, std::istream& in, const StateFields& fields);

// Command line of the binary.
struct CommandLine {
    bool headless = false;
    std::string script, docs, assets;
    long long epoch = -1;  // -1: real time
    int windowW = 1024, windowH = 768;
    bool fullscreen = false;
    std::string error;  // non-empty: bad arguments
};
CommandLine parseCommandLine(int argc, char** argv);

}  // namespace tb
