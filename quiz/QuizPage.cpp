// The quiz page. Create builds the page from its record, show starts the
// music, the countdown and the tap listeners, and the actions below are the
// rules of play. Scene changes, sounds and the registries go through the
// shared scene mechanics.
#include "quiz/QuizPage.h"

#include <algorithm>

#include "engine/core/Console.h"

namespace tb {

namespace {

// The shared art of every page, drawn under the keyboard, in creation order.
struct Art {
    const char* name;
    const char* file;
    int w, h;
    // Centre of the picture, not its corner: the 2048 by 1536 background sits at 1024, 768 and so
    // covers 0 to 2048 across and 0 to 1536 down.
    int x, y;
};

const Art kBackground{"background", "p4_background.png", 2048, 1536, 1024, 768};
const Art kLev1{"lev1", "p4_lev1.png", 186, 292, 1901, 180};
const Art kBantuan{"bantuan", "p4_bantuan.png", 184, 184, 184, 570};
const Art kKeterangan{"keterangan", "p4_keterangan.png", 184, 184, 1809, 569};
const Art kKeyboard{"keyboardd", "p4_keyboardd.png", 1468, 498, 998, 1279};
const Art kHome{"buthome4", "p4_buthome4.png", 118, 118, 1949, 1445};
// Hearts, left to right; the first lost is R_heart1, then R_heart3, then R_heart2.
const Art kHearts[3] = {{"R_heart1", "p4_r_heart1.png", 114, 134, 1449, 51},
                        {"R_heart3", "p4_r_heart1.png", 114, 134, 1549, 51},
                        {"R_heart2", "p4_r_heart1.png", 114, 134, 1650, 51}};
// The quit confirmation and the check mark, on top of everything.
const Art kTop[4] = {{"choice", "choice.png", 1300, 800, 1032, 782},
                     {"tidak", "tidak.png", 420, 400, 1199, 874},
                     {"ya", "ya.png", 420, 400, 832, 874},
                     {"ceklis", "ceklis.png", 200, 200, 980, 214}};

constexpr double kStageFont = 150.39050006866455;
constexpr double kScoreFont = 80.39050006866455;
constexpr double kCountdownFont = 80;

struct SoundFile {
    const char* key;
    const char* file;
};
const SoundFile kSounds[5] = {
    {"isi", "isi.mp3"}, {"soundA", "soundA.wav"}, {"soundlampu", "soundlampu.wav"},
    {"benar", "kbenar.mp3"}, {"salah", "ksalah.mp3"}};

constexpr int kMusicChannel = 1;
constexpr int kSolveChannel = 2;
constexpr int kRightChannel = 4;
constexpr int kCountdownTicks = 60;
// The solve waits a second, which leaves the check mark and the solve sound time before the page
// changes.
constexpr double kSolveAfterMs = 1000;
constexpr double kFailAfterMs = 1;

// Maps 'A' to 0 and 'Z' to 25 for the two 26-slot arrays. Only capitals are valid here, so found
// and wrongCueChannel test the range before they call it.
int idx(char letter) { return letter - 'A'; }

void addArt(GameScene& s, const Art& a) { s.addImage(a.name, a.file, a.w, a.h, a.x, a.y); }
void addPageImage(GameScene& s, const PageImage& p) {
    s.addImage(p.layerName, p.imageFile, p.width, p.height, p.x, p.y);
}

}  // namespace

// Built once, on the first call, and shared by every page. The places are centres: Q at 363 and W
// at 504 are 141 apart, so keys 124 wide leave a gap of 17.
const std::array<KeyPlace, 26>& keyboardLayout() {
    // Three QWERTY rows at y 1127, 1275 and 1424 (D sits one unit higher).
    static const std::array<KeyPlace, 26> keys = {{
        {'I', 1347, 1127, 124, 134}, {'O', 1487, 1127, 124, 134}, {'P', 1628, 1127, 124, 134},
        {'A', 432, 1275, 124, 134},  {'S', 574, 1275, 126, 136},  {'T', 926, 1127, 126, 134},
        {'R', 785, 1127, 124, 134},  {'D', 710, 1274, 124, 136},  {'F', 854, 1275, 124, 136},
        {'E', 644, 1127, 124, 134},  {'Q', 363, 1127, 124, 134},  {'W', 504, 1127, 124, 134},
        {'Y', 1066, 1127, 124, 134}, {'U', 1206, 1127, 124, 134}, {'G', 994, 1275, 124, 136},
        {'H', 1135, 1275, 124, 136}, {'J', 1275, 1275, 124, 136}, {'K', 1416, 1275, 124, 136},
        {'L', 1556, 1275, 124, 136}, {'Z', 573, 1424, 124, 134},  {'X', 714, 1424, 124, 134},
        {'C', 854, 1424, 124, 134},  {'V', 995, 1424, 124, 134},  {'B', 1135, 1424, 124, 134},
        {'N', 1276, 1424, 124, 134}, {'M', 1416, 1424, 124, 134},
    }};
    return keys;
}

// The page keeps a reference to the record, not a copy, so the record must outlive it. Raising
// temp here moves the game to its next stage: stage() reads the same value, and show and the solve
// look up the neighbouring pages from it. An unset temp becomes 1.
QuizPage::QuizPage(const QuizPageData& record) : rec_(record) {
    SharedState& s = shared();
    s.temp = s.temp.value_or(0) + 1;
    engine().console.print(*s.temp);
    engine().console.print(rec_.prophetName);

    // Each wrong key keeps one cue channel, handed out in key order.
    const std::vector<int>& chans = rec_.wrongCueChannels;
    // Counts wrong keys only, so right keys use up no channel. For HARUN the first key, N, is
    // skipped, B takes the first channel and V the second, and the list starts again when it runs
    // out.
    std::size_t n = 0;
    for (const char* k = kKeyOrder; *k; ++k) {
        if (isRightKey(*k)) continue;
        // The empty test must come first, as the remainder below would otherwise divide by zero.
        wrongChannel_[idx(*k)] = chans.empty() ? kRightChannel : chans[n++ % chans.size()];
    }
    // GameScene seeds the random source once this top level is done; the
    // page draws no random numbers itself.
}

QuizPage::~QuizPage() = default;

// Case matters: the answers are in capitals, so a lower-case letter never counts as right.
bool QuizPage::isRightKey(char letter) const { return rec_.answer.find(letter) != std::string::npos; }

bool QuizPage::found(char letter) const { return letter >= 'A' && letter <= 'Z' && found_[idx(letter)]; }

int QuizPage::wrongCueChannel(char letter) const {
    if (letter < 'A' || letter > 'Z' || isRightKey(letter)) return 0;
    return wrongChannel_[idx(letter)];
}

// Starting at 5 already covers the fixed music, solve and right-key channels (1, 2 and 4); only a
// record that names a higher channel raises the result.
int QuizPage::lastChannel() const {
    int last = 5;
    for (int c : rec_.wrongCueChannels) last = std::max(last, c);
    return std::max({last, rec_.infoCueChannel, rec_.helpCueChannel});
}

// An empty result covers two cases: a right key listed with "" and a key that is not listed at
// all. On page_10 H gives "but_h", while R and B both give "", and the caller then uses the page's
// own action.
std::string QuizPage::globalOf(char letter) const {
    for (const RightKey& k : rec_.rightKeys)
        if (k.letter == letter) return k.global;
    for (const WrongKeyGlobal& k : rec_.wrongKeyGlobals)
        if (k.letter == letter) return k.global;
    return "";
}

// An entry listed with an empty key is passed over as if it were absent and ends at the shared
// key.
std::string QuizPage::solveKeyOf(char letter) const {
    for (const auto& [l, key] : rec_.solveKeys)
        if (l == letter && !key.empty()) return key;
    return rec_.sharedSolveKey;
}

int QuizPage::stage() { return shared().temp.value_or(0); }

std::string QuizPage::entryScene(int i) { return shared().sceneOfEntry(i); }

// The table is tried first and the member runs only when that call reports false, so a single
// request does not run the operation twice.
void QuizPage::callOwn(const std::string& name, void (QuizPage::*own)()) {
    if (!callGlobal(name)) (this->*own)();
}

// ---- create -------------------------------------------------------------

void QuizPage::onCreate(Group& view) {
    // The counts and flags belong to one play of the page, so they are cleared whenever the view
    // is built and not only in the constructor.
    wrongCount_ = 0;
    found_.fill(false);
    helpUsed_ = false;
    infoUsed_ = false;

    for (const SoundFile& s : kSounds) loadSound(s.key, s.file);

    // The page holds the one owning pointer and the callbacks hold weak ones. Once the page is
    // destroyed the weak pointer expires, and the callback returns without touching the dangling
    // this.
    std::weak_ptr<int> alive = alive_;
    auto bind = [this, alive](void (QuizPage::*f)()) {
        return [this, alive, f](DisplayObject*) {
            if (!alive.expired()) (this->*f)();
        };
    };
    publishGlobal("cek", bind(&QuizPage::cek));
    publishGlobal("minusLampu", bind(&QuizPage::minusLampu));
    publishGlobal("minusA", bind(&QuizPage::minusA));

    // Creation order is drawing order, so these calls cannot be freely rearranged: the answer
    // tiles must follow the strip they lie on, and the quit confirmation must come last to cover
    // the rest.
    addArt(*this, kBackground);
    addArt(*this, kLev1);
    addText("stage", std::to_string(stage()), kStageFont, 1901, 170);
    addArt(*this, kBantuan);
    addArt(*this, kKeterangan);
    addPageImage(*this, rec_.strip);
    addPageImage(*this, rec_.prophetPicture);
    addImage("skor", "p4_skor.png", 90, 94, rec_.scoreIconX, rec_.scoreIconY);
    addArt(*this, kKeyboard);
    for (const KeyPlace& k : keyboardLayout()) {
        // Layer names use the capital and file names the small letter: Q becomes layer key_Q with
        // picture p4_key_q.png.
        const char lower = static_cast<char>(k.letter - 'A' + 'a');
        addImage(keyName(k.letter), std::string("p4_key_") + lower + ".png", k.w, k.h, k.x, k.y);
    }
    for (const AnswerTile& t : rec_.answerTiles) addImage(t.layerName, t.imageFile, t.width, t.height, t.x, t.y);
    // Added after the keyboard and the tiles so that the opened panel covers them.
    addPageImage(*this, rec_.infoPanel);
    addArt(*this, kHome);
    scores_ = addText("scores", std::to_string(shared().skoring.value_or(0)), kScoreFont, 225, 53);
    // Starts empty; the first tick writes the first number into it.
    teks_ = addText("teks", "", kCountdownFont, kCanvasW / 2.0 - 40, 53);
    for (const Art& h : kHearts) addArt(*this, h);
    for (const Art& a : kTop) addArt(*this, a);

    solvedCount_ = 0;

    // Hidden until play needs them; they keep oldAlpha 1 for showing later.
    for (const AnswerTile& t : rec_.answerTiles) layer(t.layerName)->alpha = 0;
    layer(rec_.infoPanel.layerName)->alpha = 0;
    for (const char* name : {"choice", "ya", "tidak", "ceklis"}) layer(name)->alpha = 0;
}

// ---- show -----------------------------------------------------------------

void QuizPage::onShow(Phase p) {
    // Show is called for more than one phase. Without this test the music, the countdown and the
    // listeners would be started again for the other phase.
    if (p != Phase::Did) return;
    const int t = stage();
    // A page reached without a page order (the older start) has no
    // neighbours to recycle.
    std::vector<std::string> around;
    // With temp at 5 these are entries 4 and 6. Empty names are dropped, and so is the page's own
    // name, which keeps the page from recycling itself.
    for (const std::string& n : {entryScene(t - 1), entryScene(t + 1)})
        if (!n.empty() && n != rec_.sceneName) around.push_back(n);
    around.push_back("page_cobalagi");
    recycleNeighbours(around);

    playSound("isi", kMusicChannel, -1, 500);
    if (rec_.bookmarkNumber) writeBookmark(*rec_.bookmarkNumber);
    // The text was filled in when the view was created, and the shared score may have changed
    // since then.
    if (rec_.showRefreshesScore && scores_) scores_->setNumber(shared().skoring.value_or(0));

    std::weak_ptr<int> alive = alive_;
    timerID().set = true;
    // The timer gives at most 60 ticks, a second apart, but the number counted down is shared and
    // carries over from page to page. A page entered with 20 left therefore fails on its 20th
    // tick.
    timerID().handle = engine().timers.start(
        kCountdownPeriodMs,
        [this, alive](const TimerEvent& e) {
            if (!alive.expired()) tick(e.count);
        },
        kCountdownTicks);

    onTap(rec_.infoPanel.layerName, [this](DisplayObject&) { infoCloseAction(); });
    onTap("buthome4", [this](DisplayObject&) { homeAction(); });
    // Each key gets exactly one listener. On page_10 H goes through but_h, R calls the right-key
    // action directly and B the wrong-key action.
    for (const char* k = kKeyOrder; *k; ++k) {
        const char letter = *k;
        const std::string global = globalOf(letter);
        if (!global.empty()) {
            onTapGlobal(keyName(letter), global);
        } else if (isRightKey(letter)) {
            onTap(keyName(letter), [this, letter](DisplayObject&) { rightKeyAction(letter); });
        } else {
            onTap(keyName(letter), [this, letter](DisplayObject&) { wrongKeyAction(letter); });
        }
    }
    onTap("keterangan", [this](DisplayObject&) { infoAction(); });
    onTap("bantuan", [this](DisplayObject&) { helpAction(); });
    onTapGlobal("ya", "but_ya");
    onTapGlobal("tidak", "but_tidak");

    // Wraps an action in the same lifetime test as the timer callback, since a published global
    // can be called after this page has gone.
    auto guarded = [this, alive](auto f) {
        return [this, alive, f](DisplayObject*) {
            if (!alive.expired()) f();
        };
    };
    publishGlobal("but_ya", guarded([this] { butYa(); }));
    publishGlobal("but_tidak", guarded([this] { butTidak(); }));
    for (const RightKey& k : rec_.rightKeys) {
        const char letter = k.letter;
        if (!k.global.empty()) publishGlobal(k.global, guarded([this, letter] { rightKeyAction(letter); }));
    }
    // The same name can mean opposite things on two pages: but_h is a right key for HARUN and a
    // wrong one for YUNUS. Publishing on each show binds the name to the page now in play.
    for (const WrongKeyGlobal& k : rec_.wrongKeyGlobals) {
        const char letter = k.letter;
        if (!k.global.empty()) publishGlobal(k.global, guarded([this, letter] { wrongKeyAction(letter); }));
    }
}

void QuizPage::tick(int count) {
    Console& out = engine().console;
    out.print("Table listener called " + std::to_string(count) + " time(s)");
    SharedState& s = shared();
    // The count argument is only printed; the time left lives in the shared state. An unset value
    // counts as 0, so the first tick makes it -1 and fails the page.
    s.mundur = s.mundur.value_or(0) - 1;
    if (teks_) teks_->setNumber(*s.mundur);
    out.print(*s.mundur);
    if (*s.mundur <= 0) {
        if (rec_.timeoutDropsHeart) hideLayer("R_heart2", "R_heart2");
        startFailure();
    }
}

// Common end for running out of time and for losing the third heart. Cancelling the countdown
// stops later ticks, which would find the time still at or below zero and ask for the change
// again.
void QuizPage::startFailure() {
    SceneChange c;
    c.target = "page_cobalagi";
    c.loadFirst = true;
    c.delayMs = kFailAfterMs;
    c.key = "newTimer_400";
    c.recycle = true;
    deferredChange(c);
    engine().timers.cancel(timerID().handle);
}

// ---- keys -------------------------------------------------------------------

void QuizPage::runKey(char letter) {
    const std::string global = globalOf(letter);
    ObjectPtr key = layer(keyName(letter));
    // The published action already does the whole job, so the direct call below is only for keys
    // without a global or whose global could not be called.
    if (!global.empty() && callGlobal(global, key.get())) return;
    if (isRightKey(letter))
        rightKeyAction(letter);
    else
        wrongKeyAction(letter);
}

void QuizPage::rightKeyAction(char letter) {
    playSound("benar", kRightChannel);
    const std::string key = keyName(letter);
    hideLayer(key, "hide_" + key);
    // No break here, because a letter may have several tiles: U in YUNUS shows both hur_U and
    // hur_U2.
    for (const AnswerTile& t : rec_.answerTiles)
        if (t.letter == letter) showLayer(t.layerName, "show_" + t.layerName);
    found_[idx(letter)] = true;
    ++solvedCount_;
    // Counts letters, not tiles. YUNUS has five tiles but is solved at 4, since its two U tiles
    // came with one key.
    if (solvedCount_ != rec_.distinctLetterCount) return;

    // The solve: the score text keeps its value until the next refresh.
    SharedState& s = shared();
    // With both hints used, a solved page still brings 100 - 50 - 25 = 25 points.
    s.skoring = s.skoring.value_or(0) + 100;
    playSound("soundA", kSolveChannel);
    showLayer("ceklis", "showceklis");

    const int t = stage();
    SceneChange c;
    c.delayMs = kSolveAfterMs;
    c.key = solveKeyOf(letter);
    c.target = entryScene(t + 1);
    if (c.target.empty() || !engine().scenes.isRegistered(c.target)) {
        // No next page (a page reached from the older start, without a page
        // order): back to the menu, as the home button would.
        c.target = "page_2";
        // Recycles the menu only if it is held at the moment the step runs, not when the change is
        // requested.
        c.steps = [] {
            if (engine().scenes.isHeld("page_2")) engine().scenes.recycle("page_2");
        };
    }
    // The page before this one is no longer needed, so it is named for recycling along with the
    // change; a first page has none.
    const std::string prev = entryScene(t - 1);
    if (!prev.empty() && prev != rec_.sceneName) {
        c.recycle = true;
        c.recycleName = prev;
    }
    deferredChange(c, key);
}

void QuizPage::wrongKeyAction(char letter) {
    // A silent key skips only the sound. It still hides and costs a heart, as J does on page_14.
    if (rec_.silentWrongKeys.find(letter) == std::string::npos) playSound("salah", wrongCueChannel(letter));
    const std::string key = keyName(letter);
    hideLayer(key, "hide_" + key);
    // Must be raised before cek, which picks the heart to remove from the new count.
    ++wrongCount_;
    callOwn("cek", &QuizPage::cek);
}

// Acts on the exact count, so each heart goes once, and a fourth or later wrong key does not start
// a second failure.
void QuizPage::cek() {
    switch (wrongCount_) {
        case 1: hideLayer("R_heart1", "R_heart1"); break;
        case 2: hideLayer("R_heart3", "R_heart3"); break;
        case 3:
            hideLayer("R_heart2", "R_heart2");
            startFailure();
            break;
        default: break;
    }
}

// ---- hints ----------------------------------------------------------------

void QuizPage::minusLampu() {
    // There is no lower limit: a hint taken at score 0 leaves -50.
    SharedState& s = shared();
    s.skoring = s.skoring.value_or(0) - 50;
    if (scores_) scores_->setNumber(*s.skoring);
}

void QuizPage::minusA() {
    SharedState& s = shared();
    s.skoring = s.skoring.value_or(0) - 25;
    if (scores_) scores_->setNumber(*s.skoring);
}

void QuizPage::infoAction() {
    playSound("soundlampu", rec_.infoCueChannel);
    // The sound plays on every tap, but the panel opens and the 50 points are taken only the first
    // time.
    if (infoUsed_) return;
    showLayer(rec_.infoPanel.layerName, "showinfo", 100);
    callOwn("minusLampu", &QuizPage::minusLampu);
    fadeLayer("keterangan", "dimketerangan", 0.5, 0);
    infoUsed_ = true;
}

void QuizPage::infoCloseAction() { hideLayer(rec_.infoPanel.layerName, "hideinfo", 100); }

// Reveals one letter by playing its key, so help can also complete the word and set off the solve.
// With H and A found on page_10, the chain passes them and runs R.
void QuizPage::helpAction() {
    playSound("soundA", rec_.helpCueChannel);
    if (helpUsed_) return;
    for (const HelpStep& step : rec_.helpChain) {
        if (found(step.test)) continue;
        runKey(step.run);
        break;
    }
    callOwn("minusA", &QuizPage::minusA);
    fadeLayer("bantuan", "dimbantuan", 0.5, 0);
    helpUsed_ = true;
    engine().console.print(1);
}

// ---- home and the quit confirmation ------------------------------------------

void QuizPage::homeAction() {
    // Only layers change here; the countdown goes on while the question is open.
    showLayer("choice", "showchoice", 1);
    showLayer("ya", "showya");
    showLayer("tidak", "showtidak");
}

void QuizPage::butTidak() {
    hideLayer("choice", "hidechoice");
    hideLayer("ya", "yes");
    hideLayer("tidak", "no");
}

void QuizPage::butYa() {
    SceneChange c;
    c.target = "page_2";
    c.delayMs = 0;
    c.key = "newTimer_351";
    c.recycle = true;
    deferredChange(c, "ya");
}

// ---- hide -------------------------------------------------------------------

void QuizPage::onHide(Phase p) {
    if (p == Phase::Will) {
        HidePlan clean;
        clean.cancelTimers = true;
        // Both ends count: with the default channels this stops 1 to 5, music included.
        for (int c = 1; c <= lastChannel(); ++c) clean.channels.push_back(c);
        hideCleanup(clean);
    } else {
        // The countdown is cancelled by its own handle once the page is off screen, whatever ended
        // the play.
        engine().timers.cancel(timerID().handle);
    }
}

// The page refers to the record for its whole life, so a temporary must not be passed.
std::unique_ptr<Scene> makeQuizPage(const QuizPageData& record) { return std::make_unique<QuizPage>(record); }

}  // namespace tb
