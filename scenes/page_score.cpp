// The score screen that ends every game: the score, up to five stars for the
// stage reached, the menu music, and home, share and play again.
#include <array>

#include "engine/social/Social.h"
#include "scenes/FlowLayers.h"
#include "scenes/FlowScenes.h"
#include "scenes/PageOrder.h"
#include "shell/Settings.h"

namespace tb {

namespace {

constexpr const char* kScene = "page_score";

// Creation order, Layer_1 at the bottom. The text `scores` goes between
// `lagi` and `logo`, the stars on top.
constexpr std::array<ImageLayer, 6> kBelowScore{{
    {"Layer_1", "1.png", 2048, 1536, 1024, 768},
    {"scoreback", "backscore.png", 1600, 1000, 1024, 968},
    {"scorebox", "scorebox.png", 800, 300, 1024, 950},
    {"home", "backhome.png", 340, 340, 675, 1390},
    {"share", "share.png", 300, 300, 1024, 1390},
    {"lagi", "lagi.png", 300, 300, 1374, 1390},
}};
constexpr std::array<ImageLayer, 6> kAboveScore{{
    {"logo", "9.png", 1200, 722, 975, 400},
    {"bintang1", "bintang.png", 180, 180, 1024, 1150},
    {"bintang2", "bintang.png", 180, 180, 824, 1150},
    {"bintang3", "bintang.png", 180, 180, 624, 1150},
    {"bintang4", "bintang.png", 180, 180, 1224, 1150},
    {"bintang5", "bintang.png", 180, 180, 1424, 1150},
}};

// The row fills from the centre outwards, the left side before the right.
struct StarRule {
    const char* star;
    int fromStage;
};
constexpr std::array<StarRule, 5> kStars{{
    {"bintang1", 5}, {"bintang2", 10}, {"bintang4", 15}, {"bintang3", 20}, {"bintang5", 25}}};

constexpr int kMusicChannel = 30;
constexpr double kHomeAfterMs = 1500;
constexpr double kPlayAgainAfterMs = 1500;

const char* const kShareDescription = "Hai aku mendapat skor tertinggi lho, ayo bermain bersama";

// Login events may come at any time, also after the score screen is gone, so
// the listener holds nothing of the scene.
void onLoginEvent(const SocialEvent& e) {
    auto& out = E().console;
    out.print("event.name:" + e.name);
    out.print(std::string("isError: ") + (e.isError ? "true" : "false"));
    out.print(std::string("didComplete: ") + (e.didComplete ? "true" : "false"));
    out.print("event.type:" + e.type);
    if (e.type == "session") {
        if (e.phase == "login") {
            const auto& cfg = settings();
            E().social->showDialog("feed", {{"link", cfg.shareLink},
                                            {"name", "Tembara"},
                                            {"description", kShareDescription},
                                            {"picture", cfg.sharePicture}});
        }
    } else if (e.type == "request") {
        out.print("facebook request");
    } else if (e.type == "dialog") {
        out.print("dialog\t" + e.response);
    }
}

class PageScore : public GameScene {
public:
    PageScore() : stageReached_(shared().temp.value_or(0)) {
        E().scenes.purgeHidden();
        E().analytics.init(settings().analyticsKey);
    }

protected:
    void onCreate(Group&) override {
        buildImages(*this, kBelowScore);
        addText("scores", std::to_string(shared().skoring.value_or(0)), 150, 1030, 935);
        buildImages(*this, kAboveScore);
        for (const auto& s : kStars) layer(s.star)->alpha = 0;
        loadSound("nabii", "nabii.mp3");
    }

    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        recycleNeighbours({shared().sceneOfEntry(stageReached_)});
        for (const auto& s : kStars)
            if (stageReached_ >= s.fromStage) layer(s.star)->alpha = 1;
        E().analytics.logEvent("gamePuzzleSuccess",
                               {{"level", "Hard"}, {"yourScore", layerAs<TextObject>("scores")->text}});
        playSound("nabii", kMusicChannel, -1, 500);
        TweenOptions pulse;
        pulse.seconds = 3;
        pulse.delaySeconds = 0.1;
        pulse.repeat = -1;
        pulse.reflect = true;
        fileTween("wPulse", layer("logo"), scaleTo(1.1), pulse);

        leaving_ = false;
        publishGlobal("but_home", [](DisplayObject*) {
            if (auto* self = E().scenes.findAs<PageScore>(kScene)) self->goHome();
        });
        publishGlobal("but_share", [](DisplayObject*) { share(); });
        publishGlobal("but_lagi", [](DisplayObject*) {
            if (auto* self = E().scenes.findAs<PageScore>(kScene)) self->playAgain();
        });
        onTapGlobal("home", "but_home");
        onTapGlobal("share", "but_share");
        onTapGlobal("lagi", "but_lagi");
    }

    void onHide(Phase p) override {
        if (p != Phase::Will) return;
        // Every layer goes but the text `scores`.
        for (const auto& l : kBelowScore) removeLayer(l.name);
        for (const auto& l : kAboveScore) removeLayer(l.name);
        hideCleanup({.stopPhysics = false, .cancelTimers = true, .channels = {kMusicChannel}});
    }

private:
    void removeLayer(const char* name) {
        if (auto o = layer(name)) o->removeSelf();
    }

    // Home and play again both leave the screen. Once one of them has
    // started, further taps on either are ignored until the screen is left:
    // home's fresh load of the menu would otherwise empty the page order
    // and zero the stage under a pending play again, and a second play again
    // would load a second first page over the first.
    bool startLeaving() {
        if (leaving_) return false;
        leaving_ = true;
        return true;
    }

    // Load, recycle, unhook, load again, and the menu 1500 ms later.
    void goHome() {
        if (!startLeaving()) return;
        SceneChange toMenu;
        toMenu.target = "page_2";
        toMenu.delayMs = 0;
        toMenu.key = "newTimer_428";
        toMenu.loadAtFire = true;
        toMenu.recycle = true;
        toMenu.loadThenGoAfterMs = kHomeAfterMs;
        deferredChange(toMenu, "home");
    }

    static void share() {
        E().analytics.logEvent("shareFB");
        E().social->login(settings().socialAppId, {"publish_actions", "publish_stream"}, onLoginEvent);
        E().console.print("go to facebook login page");
    }

    // The play-again control is not unhooked.
    void playAgain() {
        if (!startLeaving()) return;
        auto& s = shared();
        s.mundur = 60;
        s.skoring = 250;
        E().scenes.purgeHidden();
        s.temp = 0;
        writePageOrder("2");
        for (int i = 1; i <= kQuizPageCount; ++i)
            E().console.print("urutan ke " + std::to_string(i) + " " + s.urutan[i]);
        startFirstPage(kPlayAgainAfterMs);
    }

    const int stageReached_;  // S: temp at the fresh load
    bool leaving_ = false;
};

}  // namespace

std::unique_ptr<Scene> makePageScore() { return std::make_unique<PageScore>(); }

}  // namespace tb
