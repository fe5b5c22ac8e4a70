#pragma once
// The page order `urutan` and the game resets.
//
// Entries 1 to 25 hold the quiz page numbers 4 to 28 in a shuffled order;
// entry 0 is the lead-in ("bismillah" from the game start, "2" from play
// again) and entry 26 the lead-out "berhasil". The scene of an entry is
// "page_" followed by the entry (SharedState::sceneOfEntry).
#include <map>
#include <string>

#include "engine/core/Types.h"

namespace tb {

class Random;

constexpr int kFirstQuizPage = 4;
constexpr int kLastQuizPage = 28;
constexpr int kQuizPageCount = kLastQuizPage - kFirstQuizPage + 1;  // 25
constexpr int kLeadInEntry = 0;
constexpr int kLeadOutEntry = kQuizPageCount + 1;  // 26

// Entries 1..25 := 4..28, then Fisher-Yates from the top of the table down:
// for n = 25 down to 1, swap entry n with a uniform entry k in 1..n.
void shufflePageOrder(std::map<int, std::string>& urutan, Random& random);

// A new game's order in shared().urutan: the shuffle drawn from
// engine().random as the last fresh load set it from the clock, then the lead-in and the
// lead-out "berhasil". The other entries of the table are left as they are.
void writePageOrder(const std::string& leadIn);

// What the fresh loads of the menu, the game start and the older start reset:
// skoring 250, mundur 60, temp 0, an empty page order.
void resetGameFields();

// Load the scene of entry temp + 1 (its fresh load raises temp), then after
// delayMs, on a one-shot timer that is not filed, go to the scene of entry
// temp. Returns the timer (0 when entry temp + 1 names no scene).
Handle startFirstPage(double delayMs);

}  // namespace tb
