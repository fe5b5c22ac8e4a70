#pragma once
// What every headless run of the game in the tests and the benchmarks starts
// from: a fresh documents folder, the engine's options, the shared state of a
// new launch, and the state a game start leaves behind.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "shell/SharedState.h"
#include "tests/support/scratch_dir.h"

namespace tb::testsupport {

// A new empty documents folder "<prefix>XXXXXX" under the temporary folder,
// with a trailing slash; the caller removes it.
inline std::string makeDocsDir(const std::string& prefix) { return makeScratchDir(prefix); }

// A headless engine on the assets at assetsRoot (nullptr: $TB_ASSETS), its
// documents in docs, its wall clock starting at epoch.
inline EngineOptions headlessOptions(const std::string& docs, const char* assetsRoot = nullptr,
                                     long long epoch = 1700000000) {
    EngineOptions opt;
    opt.headless = true;
    if (!assetsRoot) assetsRoot = std::getenv("TB_ASSETS");
    opt.assetsRoot = assetsRoot ? assetsRoot : "";
    opt.docsDir = docs;
    opt.epochSeconds = epoch;
    return opt;
}

// Forgets what an earlier run left behind: the shared state, the globals
// and the countdown.
inline void resetGameState() {
    resetShared();
    clearGlobals();
    timerID() = CountdownHandle{};
}

// The engine, its console kept off stdout.
inline std::unique_ptr<Engine> makeQuietEngine(const EngineOptions& opt) {
    auto e = std::make_unique<Engine>(opt);
    e->console.setEcho(false);
    return e;
}

// The state a game start leaves behind, with the quiz pages in this order.
inline void setGameStart(const std::vector<int>& pages) {
    SharedState& s = shared();
    s.skoring = 250;
    s.mundur = 60;
    s.temp = 0;
    s.urutan.clear();
    s.urutan[0] = "bismillah";
    for (size_t i = 0; i < pages.size(); ++i) s.urutan[static_cast<int>(i) + 1] = std::to_string(pages[i]);
    s.urutan[static_cast<int>(pages.size()) + 1] = "berhasil";
}

// Every quiz page, 4 to 28, in its own order.
inline std::vector<int> pagesInOrder() {
    std::vector<int> pages;
    for (int p = 4; p <= 28; ++p) pages.push_back(p);
    return pages;
}

}  // namespace tb::testsupport
