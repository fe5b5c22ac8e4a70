#pragma once
// What the fuzz targets share: a scratch folder for the run, a quiet
// headless engine, and a way to stop on a broken rule that the sanitizers
// cannot see for themselves.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Console.h"
#include "support/headless_game.h"
#include "support/scratch_dir.h"

#ifndef TB_FUZZ_ASSETS
#define TB_FUZZ_ASSETS ""
#endif

namespace tb::fuzz {

// A folder of the run's own; it goes when the process ends normally.
inline const std::string& scratch() {
    static testsupport::ScratchDir dir("tb-fuzz-");
    return dir.dir;
}

// A broken rule is a finding: say which on stderr and stop, so that libFuzzer
// keeps the input.
inline void require(bool ok, const std::string& what) {
    if (ok) return;
    Console::diag("fuzz: " + what);
    std::abort();
}

// The whole file, as it is written: nothing of the game's own writing path.
inline void putFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A headless engine on the built assets, its documents in `docs`, its
// console lines kept off stdout.
inline std::unique_ptr<Engine> quietEngine(const std::string& docs) {
    return testsupport::makeQuietEngine(testsupport::headlessOptions(docs, TB_FUZZ_ASSETS));
}

}  // namespace tb::fuzz
