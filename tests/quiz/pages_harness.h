#pragma once
// Plays quiz pages headless the way a child does: a game start's state, the
// page order, taps at the canvas places of the keys and buttons, and the
// virtual clock. Used by the per-page tables and the whole-game run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "quiz/QuizPageData.h"
#include "shell/GameScene.h"
#include "shell/SharedState.h"
#include "shell/scene_list.h"
#include "tests/support/headless_game.h"

namespace tb::pagetest {

// Centre of each key on the canvas (the keyboard's three QWERTY rows).
inline std::pair<double, double> keyPlace(char letter) {
    static const std::map<char, std::pair<double, double>> places = {
        {'Q', {363, 1127}}, {'W', {504, 1127}}, {'E', {644, 1127}}, {'R', {785, 1127}}, {'T', {926, 1127}},
        {'Y', {1066, 1127}}, {'U', {1206, 1127}}, {'I', {1347, 1127}}, {'O', {1487, 1127}}, {'P', {1628, 1127}},
        {'A', {432, 1275}}, {'S', {574, 1275}}, {'D', {710, 1274}}, {'F', {854, 1275}}, {'G', {994, 1275}},
        {'H', {1135, 1275}}, {'J', {1275, 1275}}, {'K', {1416, 1275}}, {'L', {1556, 1275}},
        {'Z', {573, 1424}}, {'X', {714, 1424}}, {'C', {854, 1424}}, {'V', {995, 1424}}, {'B', {1135, 1424}},
        {'N', {1276, 1424}}, {'M', {1416, 1424}},
    };
    return places.at(letter);
}

// The other controls of the page.
constexpr double kHelpX = 184, kHelpY = 570;       // bantuan
constexpr double kInfoX = 1809, kInfoY = 569;      // keterangan
constexpr double kPanelX = 1007, kPanelY = 686;    // the information panel's centre

// A scene that only stands where a screen of the game's road would be.
class StandIn : public Scene {};

inline void registerStandIns(SceneManager& sm, bool onlyMissing) {
    for (const char* name : {"page_cobalagi", "page_2", "page_berhasil", "page_bismillah", "page_score"}) {
        if (onlyMissing && sm.isRegistered(name)) continue;
        sm.registerScene(name, [] { return std::make_unique<StandIn>(); });
    }
}

class QuizPageRun {
public:
    // page: the page under test, placed at entry 1 of the order (or the
    // whole order when given). realScenes: the game's own screens where they
    // are registered, stand-ins for the rest.
    explicit QuizPageRun(std::vector<int> order, bool realScenes = false) : order_(std::move(order)) {
        docs_ = testsupport::makeDocsDir("tb_pages_");
        testsupport::resetGameState();
        e_ = testsupport::makeQuietEngine(testsupport::headlessOptions(docs_));
        if (realScenes) {
            registerAllScenes(e_->scenes);
            registerStandIns(e_->scenes, true);
        } else {
            registerQuizPages(e_->scenes);
            registerStandIns(e_->scenes, false);
        }
        testsupport::setGameStart(order_);
    }
    static std::vector<int> orderStartingWith(int page) {
        std::vector<int> o{page};
        for (int p = 4; p <= 28; ++p)
            if (p != page) o.push_back(p);
        return o;
    }
    ~QuizPageRun() {
        e_.reset();
        std::error_code ec;
        std::filesystem::remove_all(docs_, ec);
    }

    Engine& engine() const { return *e_; }
    const std::string& docs() const { return docs_; }

    // Loads entry 1 (its fresh load raises temp to 1) and goes to it.
    void start() {
        const std::string first = shared().sceneOfEntry(1);
        ASSERT_TRUE(e_->scenes.load(first));
        ASSERT_TRUE(e_->scenes.gotoScene(first));
        frame();
    }
    void frame() { e_->frame(false); }
    void advance(double ms) { e_->advance(ms); }

    void tap(double x, double y) {
        e_->input.tap(x, y);
        frame();
    }
    void tapKey(char letter) {
        auto [x, y] = keyPlace(letter);
        tap(x, y);
    }
    void tapKeys(const std::string& letters) {
        for (char c : letters) tapKey(c);
    }
    void tapHelp() { tap(kHelpX, kHelpY); }
    void tapInfo() { tap(kInfoX, kInfoY); }

    GameScene* page() const { return e_->scenes.findAs<GameScene>(e_->scenes.current()); }
    GameScene* scene(const std::string& name) const { return e_->scenes.findAs<GameScene>(name); }
    const std::string& current() const { return e_->scenes.current(); }

    // Opacity of a layer of the page on screen; -1 when it has no such layer.
    double alpha(const std::string& layer) const {
        GameScene* p = page();
        if (!p) return -1;
        ObjectPtr o = p->layer(layer);
        return o ? o->alpha : -1;
    }
    std::string text(const std::string& layer) const {
        GameScene* p = page();
        if (!p) return "<no page>";
        auto t = p->layerAs<TextObject>(layer);
        return t ? t->text : "<no text " + layer + ">";
    }

    NullAudio* audio() const { return dynamic_cast<NullAudio*>(e_->audio.get()); }
    // Plays of a sound file (matched by its end) so far, with their channels.
    std::vector<int> playsOf(const std::string& fileEnd) const {
        std::vector<int> out;
        if (!audio()) return out;
        for (const AudioCall& c : audio()->calls)
            if (c.op == "play" && c.file.size() >= fileEnd.size() &&
                c.file.compare(c.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0)
                out.push_back(c.channel);
        return out;
    }
    const std::vector<std::string>& lines() const { return e_->console.lines(); }
    int countLine(const std::string& l) const {
        return static_cast<int>(std::count(lines().begin(), lines().end(), l));
    }

    std::optional<std::string> readDoc(const std::string& name) const {
        std::ifstream in(docs_ + name, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::vector<int> order_;
    std::string docs_;
    std::unique_ptr<Engine> e_;
};

// Layer names of every tile of a letter of a record.
inline std::vector<std::string> tilesOf(const QuizPageData& r, char letter) {
    std::vector<std::string> out;
    for (const AnswerTile& t : r.answerTiles)
        if (t.letter == letter) out.push_back(t.layerName);
    return out;
}

inline std::string keyLayer(char letter) { return std::string("key_") + letter; }

}  // namespace tb::pagetest
