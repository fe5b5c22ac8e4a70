/*
 * Sends finished lines out, flushing each at once so that a reader on a pipe needn't wait, and
 * keeps the game's lines in memory.
 */
#include "engine/core/Console.h"

#include <cstdio>

namespace tb {

void Console::print(const std::string& line) {
    lines_.push_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (tap) tap(line);
}

void Console::diag(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace tb
