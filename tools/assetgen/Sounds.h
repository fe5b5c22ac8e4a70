#pragma once
#include <string>
#include <vector>

#include "Inventory.h"

namespace ag {

// Runs a program with an argument vector (no shell), its output to
// /dev/null, and waits. True when it exits with 0.
bool run(const std::vector<std::string>& argv, std::string& err);

// Makes one sound of the inventory into outPath, using workDir for the
// intermediate files.
bool makeSound(const Item& it, const std::string& outPath, const std::string& workDir, std::string& err);

}  // namespace ag
