#pragma once
// The headless driver: reads commands one per line and plays the game on the
// virtual clock. Tests and tools rely on this protocol.
//
//   advance MS                 run MS ms of virtual time in whole 60 fps frames
//   tap X Y                    a tap at a canvas point
//   drag X1 Y1 X2 Y2 STEPS     began at the first point, STEPS "moved" along
//                              the line, ended at the second point
//   key NAME PHASE             a key event, PHASE "down" or "up" ("key back up")
//   orientation TYPE           "portrait", "portraitUpsideDown",
//                              "landscapeLeft" or "landscapeRight"
//   alert N                    choose button N (from 1) of the alert on screen
//   shot FILE.png              render the current frame into a PNG
//   goto SCENE                 go to a scene by name
//   state                      the scene on screen and the game's fields
//   quit                       end the run
//
// Replies, one line on stdout per command, flushed, each beginning with "@":
//   "@ ok"                                          most commands
//   "@ scene=<scene> skoring=<n> mundur=<n> temp=<n>"  state; "-" for what is
//                                                   unset (no scene on screen,
//                                                   a field the game has not set)
//   "@ error <reason>"                              a bad command; the run goes on
//   "@ bye"                                         quit; the run ends with status 0
//   "@ exit"                                        in place of the reply of the
//                                                   command during which the game
//                                                   asked to exit (the back key's
//                                                   YES); the run ends with status 0
// Blank lines and lines starting with # are ignored and get no reply. Only
// the game's own console lines share stdout with these replies.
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
