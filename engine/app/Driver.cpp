/*
 * Turns lines of text into calls on the engine and answers each on stdout; it also parses the
 * command line of the binary. runDriver reads the lines, runDriverCommand splits one into words,
 * and runOne checks the arguments, acts on the engine and returns the reply as text. Since runOne
 * doesn't print, its caller can still swap the reply for "@ exit" when the game asked to exit
 * meanwhile. The drag, tap and key commands feed Input directly, while advance is the command that
 * asks the engine to run time.
 */
#include "engine/app/Driver.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/app/Engine.h"

namespace tb {

namespace {

void reply(const std::string& line) {
    // Line and newline go out in one write and are flushed, so a tool waiting on a pipe gets the
    // reply before it sends its next command.
    std::string out = line + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so "12ms" ends early and fails the end
    // test. It also reads "nan" and "inf" without an error, hence isfinite. On failure out is left
    // untouched.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool toInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // "1.5" stops at the dot and fails; a number too large for long long sets errno and fails too.
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for an s shorter than
    // tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The reply of one command, or "" when the line is not a command at all.
std::string runOne(Engine& e, const std::vector<std::string>& t, const StateFields& fields, bool& quit) {
    const std::string& cmd = t[0];
    // Counts the words after the command. Each check below tests argc before it reads t[1] and up,
    // so the short circuit keeps the index in range.
    auto argc = t.size() - 1;
    auto wrongArgs = [&](const char* usage) { return std::string("@ error usage: ") + usage; };

    if (cmd == "advance") {
        double ms;
        if (argc != 1 || !toNumber(t[1], ms) || ms < 0) return wrongArgs("advance MS");
        e.advance(ms);
        return "@ ok";
    }
    if (cmd == "tap") {
        double x, y;
        if (argc != 2 || !toNumber(t[1], x) || !toNumber(t[2], y)) return wrongArgs("tap X Y");
        e.input.tap(x, y);
        return "@ ok";
    }
    if (cmd == "drag") {
        double x1, y1, x2, y2;
        long long steps;
        if (argc != 5 || !toNumber(t[1], x1) || !toNumber(t[2], y1) || !toNumber(t[3], x2) ||
            !toNumber(t[4], y2) || !toInt(t[5], steps) || steps < 0 || steps > 100000)
            return wrongArgs("drag X1 Y1 X2 Y2 STEPS");
        e.input.touch(TouchPhase::Began, 0, x1, y1);
        for (long long i = 1; i <= steps; ++i) {
            // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100, so the last one
            // is already at the end point. With 0 steps the loop is skipped and nothing is divided
            // by zero.
            double k = static_cast<double>(i) / static_cast<double>(steps);
            e.input.touch(TouchPhase::Moved, 0, x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
        }
        e.input.touch(TouchPhase::Ended, 0, x2, y2);
        return "@ ok";
    }
    if (cmd == "key") {
        if (argc != 2 || (t[2] != "down" && t[2] != "up")) return wrongArgs("key NAME down|up");
        e.input.key(t[1], t[2]);
        return "@ ok";
    }
    if (cmd == "orientation") {
        static const char* kTypes[] = {"portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight"};
        bool known = false;
        if (argc == 1)
            for (const char* k : kTypes) known = known || t[1] == k;
        if (!known) return wrongArgs("orientation portrait|portraitUpsideDown|landscapeLeft|landscapeRight");
        e.input.orientation(t[1]);
        return "@ ok";
    }
    if (cmd == "alert") {
        long long n;
        // The INT_MAX limit lets the cast to int below keep the value.
        if (argc != 1 || !toInt(t[1], n) || n < 1 || n > INT_MAX) return wrongArgs("alert N");
        if (!e.system || !e.system->alerts.isShown()) return "@ error no alert on screen";
        if (!e.system->alerts.choose(static_cast<int>(n))) return "@ error the alert has no button " + t[1];
        return "@ ok";
    }
    if (cmd == "shot") {
        // The size test refuses a bare ".png" with no name before it.
        if (argc != 1 || !endsWith(t[1], ".png") || t[1].size() <= 4) return wrongArgs("shot FILE.png");
        if (!e.renderer) return "@ error no renderer";
        if (!e.renderer->shot(e.stage, e.scenes.fadeLook(e.clock.nowMs()), t[1], 0, 0))
            return "@ error cannot write " + t[1];
        return "@ ok";
    }
    if (cmd == "goto") {
        if (argc != 1) return wrongArgs("goto SCENE");
        // Asking first tells an unknown name apart from a registered scene that gotoScene turns
        // down; the two get different replies.
        if (!e.scenes.isRegistered(t[1])) {
            e.scenes.gotoScene(t[1]);  // refused, with the scene manager's own line on stderr
            return "@ error no scene " + t[1];
        }
        if (!e.scenes.gotoScene(t[1])) return "@ error cannot go to " + t[1];
        return "@ ok";
    }
    if (cmd == "state") {
        if (argc != 0) return wrongArgs("state");
        std::string scene = e.scenes.current().empty() ? "-" : e.scenes.current();
        std::string rest = fields ? fields() : std::string(" skoring=- mundur=- temp=-");
        // The fields may come with or without their leading space: "a=1" and " a=1" both end as "@
        // scene=menu a=1". An empty string adds nothing.
        if (!rest.empty() && rest.front() != ' ') rest = " " + rest;
        return "@ scene=" + scene + rest;
    }
    if (cmd == "quit") {
        if (argc != 0) return wrongArgs("quit");
        quit = true;
        return "@ bye";
    }
    return "@ error unknown command " + cmd;
}

}  // namespace

bool runDriverCommand(Engine& e, const std::string& line, const StateFields& fields) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream ss(text);
    std::vector<std::string> t;
    for (std::string w; ss >> w;) t.push_back(w);
    // Reading t[0][0] is fine here, as >> does not yield empty words. runOne relies on this return
    // for its t[0].
    if (t.empty() || t[0][0] == '#') return true;  // blank or a comment: no reply

    bool quit = false;
    std::string r = runOne(e, t, fields, quit);
    // Tested before the exit request, so a quit command is answered with "@ bye" even if the game
    // has asked to exit as well.
    if (quit) {
        reply(r);
        return false;
    }
    if (e.quitRequested()) {
        reply("@ exit");
        return false;
    }
    reply(r);
    return true;
}

int runDriver(Engine& e, std::istream& in, const StateFields& fields) {
    // The game may have asked to exit before the first command.
    if (e.quitRequested()) {
        reply("@ exit");
        return 0;
    }
    // End of input, quit and a game exit all lead to status 0; an "@ error" reply neither stops
    // the loop nor changes the status.
    for (std::string line; std::getline(in, line);)
        if (!runDriverCommand(e, line, fields)) break;
    return 0;
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    // Moves the caller's i onto the value, so the loop's own ++i then passes both: "--script" at 1
    // leaves i at 2. If the flag is the last argument, it sets the error and returns null.
    auto value = [&](int& i, const std::string& flag) -> const char* {
        if (i + 1 >= argc) {
            cl.error = flag + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // Stops at the first error, so error holds the earliest complaint and the arguments after it
    // are not looked at.
    for (int i = 1; i < argc && cl.error.empty(); ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--script") {
            if (const char* v = value(i, a)) cl.script = v;
        } else if (a == "--docs") {
            if (const char* v = value(i, a)) cl.docs = v;
        } else if (a == "--assets") {
            if (const char* v = value(i, a)) cl.assets = v;
        } else if (a == "--epoch") {
            if (const char* v = value(i, a)) {
                long long n;
                // Refusing negatives keeps -1 free to mean that no epoch was given.
                if (!toInt(v, n) || n < 0)
                    cl.error = std::string("--epoch needs whole seconds, not ") + v;
                else
                    cl.epoch = n;
            }
        } else if (a == "--window") {
            if (const char* v = value(i, a)) {
                std::string s = v;
                auto x = s.find('x');
                long long w = 0, h = 0;
                // "1024x768" splits at index 4 into "1024" and "768". "1024x" leaves an empty
                // height and "800x600x2" leaves "600x2"; toInt refuses both.
                if (x == std::string::npos || !toInt(s.substr(0, x), w) || !toInt(s.substr(x + 1), h) || w < 1 ||
                    h < 1 || w > 16384 || h > 16384)
                    cl.error = "--window needs WxH, for example 1024x768, not " + s;
                else {
                    cl.windowW = static_cast<int>(w);
                    cl.windowH = static_cast<int>(h);
                }
            }
        } else {
            cl.error = "unknown argument " + a;
        }
    }
    return cl;
}

}  // namespace tb
