/*
 * Fills the shared page order and opens its first quiz page; the order must be written before
 * startFirstPage looks up an entry, and resetGameFields empties it again.
 */
#include "scenes/PageOrder.h"

#include <utility>

#include "engine/app/Engine.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "shell/SharedState.h"

namespace tb {

void shufflePageOrder(std::map<int, std::string>& urutan, Random& random) {
    // One slot more than the pages, so indices match entries 1 to 25; slot 0 is never read.
    int page[kQuizPageCount + 1];
    for (int i = 1; i <= kQuizPageCount; ++i) page[i] = i + kFirstQuizPage - 1;
    int n = kQuizPageCount;
    for (int pass = 0; pass < kQuizPageCount; ++pass) {
        // k may equal n, which leaves that page in place. With n = 25 and k = 3, page 6 moves to
        // entry 25.
        int k = random.range(1, n);
        std::swap(page[k], page[n]);
        --n;
    }
    for (int i = 1; i <= kQuizPageCount; ++i) urutan[i] = std::to_string(page[i]);
}

void writePageOrder(const std::string& leadIn) {
    auto& s = shared();
    shufflePageOrder(s.urutan, engine().random);
    s.urutan[kLeadInEntry] = leadIn;
    s.urutan[kLeadOutEntry] = "berhasil";
}

void resetGameFields() {
    auto& s = shared();
    s.skoring = 250;
    s.mundur = 60;
    s.temp = 0;
    s.urutan.clear();
}

Handle startFirstPage(double delayMs) {
    const std::string first = shared().sceneOfEntry(shared().temp.value_or(0) + 1);
    if (first.empty()) {
        Console::diag("first page: the page order has no entry " + std::to_string(shared().temp.value_or(0) + 1));
        return 0;
    }
    engine().scenes.load(first);
    return engine().timers.start(delayMs, [](const TimerEvent&) {
        // Looked up when the timer fires: temp, 0 before the load, is then 1, so both lookups name
        // entry 1.
        const std::string page = shared().sceneOfEntry(shared().temp.value_or(0));
        if (!page.empty()) engine().scenes.gotoScene(page);
    });
}

}  // namespace tb
