// The headless driver's input: the words of the input as the binary's
// command line, and each line as a driver command to a freshly started game.
// Every command gets exactly one reply, a line beginning with "@"; blank and
// comment lines get none. A run stops at the game's own exit, at "quit", or
// when its virtual time is used up.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/Driver.h"
#include "fuzz/fuzz_support.h"
#include "shell/main.h"
#include "shell/scene_list.h"

using namespace tb;

namespace {

// What one input may cost in virtual time: the run ends there (a longer
// "advance" is cut short just as the game's own exit would cut it).
constexpr double kBudgetMs = 20000;

int g_replies = -1;  // the memory file that stands in for stdout

std::string takeReplies() {
    std::fflush(stdout);
    std::string out;
    const off_t n = lseek(g_replies, 0, SEEK_END);
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        if (pread(g_replies, out.data(), out.size(), 0) != n) out.clear();
    }
    if (ftruncate(g_replies, 0) != 0) fuzz::require(false, "cannot empty the replies");
    lseek(g_replies, 0, SEEK_SET);
    return out;
}

void checkCommandLine(const std::string& in) {
    std::vector<std::string> words{"tembara"};
    std::istringstream ss(in);
    for (std::string w; ss >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const CommandLine cl = parseCommandLine(static_cast<int>(words.size()), argv.data());
    if (!cl.error.empty()) return;
    fuzz::require(cl.windowW >= 1 && cl.windowW <= 16384 && cl.windowH >= 1 && cl.windowH <= 16384,
                  "a window size out of bounds was taken");
    fuzz::require(cl.epoch >= -1, "a negative epoch was taken");
}

// A line that gets a reply.
bool isCommand(const std::string& line) {
    std::istringstream ss(line);
    std::string first;
    return static_cast<bool>(ss >> first) && first[0] != '#';
}

// "shot" renders every picture of the frame and writes wherever it is told;
// neither is the driver's reading, so those lines are left out.
bool isShot(const std::string& line) {
    std::istringstream ss(line);
    std::string first;
    return static_cast<bool>(ss >> first) && first == "shot";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_replies < 0) {
        // Replies go to a memory file, where each run's are counted (made
        // here: libFuzzer sets stdout up after its own start-up).
        std::fflush(stdout);
        g_replies = memfd_create("replies", 0);
        fuzz::require(g_replies >= 0 && dup2(g_replies, STDOUT_FILENO) >= 0, "no memory file for the replies");
    }
    const std::string in(reinterpret_cast<const char*>(data), size);
    checkCommandLine(in);

    testsupport::resetGameState();
    int commands = 0;
    bool ended = false;
    {
        // Each run starts from an empty documents folder.
        const std::string docs = fuzz::scratch() + "docs/";
        std::error_code ec;
        std::filesystem::remove_all(docs, ec);
        auto e = fuzz::quietEngine(docs);
        registerAllScenes(e->scenes);
        startGame(*e);
        e->timers.start(kBudgetMs, [&e = *e](const TimerEvent&) { e.requestQuit(); });
        std::istringstream lines(in);
        for (std::string line; !ended && std::getline(lines, line);) {
            if (isShot(line)) continue;
            if (isCommand(line)) ++commands;
            ended = !runDriverCommand(*e, line, stateFields);
        }
    }
    const std::string out = takeReplies();
    int replies = 0;
    std::istringstream ss(out);
    for (std::string r; std::getline(ss, r); ++replies)
        fuzz::require(r.rfind("@ ", 0) == 0, "a reply that is not an @ line: " + r);
    fuzz::require(replies == commands, "replies do not match the commands: " + std::to_string(replies) + " for " +
                                           std::to_string(commands));
    return 0;
}
