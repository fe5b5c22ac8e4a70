#pragma once
// A stand-in for the desktop's opener: a small script that writes down the
// arguments of every run and then does what the test asks of it (exit with
// a status, stay, ...).
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tb::testsupport {

struct StandInOpener {
    std::string program;  // the script
    std::string log;      // each run: its argument count, then each argument, a line each

    // Makes folder + name; body is shell run after the arguments are written
    // down, e.g. "exit 1". Neither path may hold a quote.
    StandInOpener(const std::string& folder, const std::string& body, const std::string& name = "opener")
        : program(folder + name), log(folder + name + ".log") {
        std::ofstream f(program);
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << log << "'\n" << body << "\n";
        f.close();
        if (!f || ::chmod(program.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + program);
    }

    // The arguments of every run so far, in order.
    std::vector<std::vector<std::string>> runs() const {
        std::vector<std::vector<std::string>> out;
        std::ifstream f(log);
        std::string count;
        while (std::getline(f, count)) {
            std::vector<std::string> args(std::stoul(count));
            for (auto& a : args) std::getline(f, a);
            out.push_back(args);
        }
        return out;
    }
};

}  // namespace tb::testsupport
