#pragma once
// The game's console. stdout carries only the game's own lines (and the
// headless driver's "@" replies); diagnostics go to stderr through diag().
#include <functional>
#include <string>
#include <vector>

namespace tb {

class Console {
public:
    // Print one game console line to stdout (flushed) and to every tap.
    void print(const std::string& line);
    // Convenience for numbers, printed as the game prints them (integers
    // without decimals).
    void print(long long n) { print(std::to_string(n)); }
    // Diagnostic line on stderr; never on stdout.
    static void diag(const std::string& line);

    // Tests: keep lines in memory, optionally silence stdout.
    void setEcho(bool toStdout) { echo_ = toStdout; }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Extra listener for every printed line (stress checks).
    std::function<void(const std::string&)> tap;

private:
    bool echo_ = true;
    std::vector<std::string> lines_;
};

}  // namespace tb
