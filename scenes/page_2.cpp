// The title menu, the hub of the game: the title logo, the play button, the
// instructions and the credits, and twenty-five number bubbles lying in the
// physics world, to be flung with a finger and turned by tilting the device.
#include <array>
#include <string>

#include "scenes/FlowLayers.h"
#include "scenes/FlowScenes.h"
#include "scenes/PageOrder.h"
#include "shell/Settings.h"

namespace tb {

namespace {

constexpr const char* kScene = "page_2";

constexpr ImageLayer kBackground{"background", "p2_background.png", 2048, 1536, 1024, 768};

// The bubbles in creation order, so that `satu` lies on top.
constexpr std::array<ImageLayer, 25> kBubbles{{
    {"dualima", "p2_dualima.png", 208, 172, 1104, 1302},
    {"dua_empat", "p2_dua_empat.png", 210, 186, 1806, 1446},
    {"duatiga", "p2_duatiga.png", 146, 194, 1972, 1435},
    {"duadua", "p2_duadua.png", 220, 206, 1655, 1431},
    {"duasatu", "p2_duasatu.png", 194, 148, 90, 1259},
    {"duapuluh", "p2_duapuluh.png", 190, 146, 1501, 1455},
    {"sembilanbelas", "p2_sembilanbelas.png", 202, 158, 1304, 1464},
    {"delapanbelas", "p2_delapanbelas.png", 212, 178, 1744, 1275},
    {"tujuhwelas", "p2_tujuhwelas.png", 204, 166, 533, 1362},
    {"enambelas", "p2_enambelas.png", 206, 162, 189, 1323},
    {"limabelas", "p2_limabelas.png", 208, 170, 1946, 1263},
    {"empatbelas", "p2_empatbelas.png", 188, 142, 1125, 1466},
    {"tigabelas", "p2_tigabelas.png", 188, 140, 1237, 1317},
    {"duabelas", "p2_duabelas.png", 188, 140, 257, 1462},
    {"sebelas", "p2_sebelas.png", 196, 152, 1537, 1303},
    {"sepuluh", "p2_sepuluh.png", 214, 190, 589, 1266},
    {"sembilan", "p2_sembilan.png", 208, 180, 1388, 1298},
    {"delapan", "p2_delapan.png", 188, 142, 735, 1318},
    {"tujuh", "p2_tujuh.png", 194, 148, 378, 1342},
    {"enam", "p2_enam.png", 206, 164, 608, 1462},
    {"lima", "p2_lima.png", 196, 150, 757, 1468},
    {"empat", "p2_empat.png", 206, 170, 935, 1331},
    {"tiga", "p2_tiga.png", 200, 158, 968, 1467},
    {"dua", "p2_dua.png", 188, 140, 408, 1480},
    {"satu", "p2_satu.png", 224, 208, 101, 1450},
}};

// Above the bubbles, bottom to top. The instructions and their close button
// are built opaque and hidden at the end of create.
constexpr std::array<ImageLayer, 7> kControls{{
    {"plays", "p2_plays.png", 262, 262, 1025, 1065},
    {"play", "p2_play.png", 262, 262, 1024, 1065},
    {"creditt", "p2_creditt.png", 132, 132, 1938, 131},
    {"logo", "p2_logo.png", 1204, 724, 977, 503},
    {"but_petunjuk", "p2_but_petunjuk.png", 128, 128, 1766, 134},
    {"petunjuk", "petunjuk.png", 2270, 1304, 1000, 681},
    {"hurx", "hurx.png", 600, 600, 1900, 231},
}};

// What the play tap takes off the screen.
constexpr std::array<const char*, 5> kGoneOnPlay{{"petunjuk", "hurx", "plays", "creditt", "but_petunjuk"}};

constexpr int kMusicChannel = 1;
constexpr int kPlaySoundChannel = 2;
constexpr int kGreetingChannel = 6;
constexpr int kTitleChannel = 7;
constexpr int kBookmarkPage = 2;

// The world: 30 canvas units a metre, walls just outside the canvas.
constexpr double kUnitsPerMetre = 30;
struct Wall {
    double x, y, w, h;
};
constexpr double W = kCanvasW, H = kCanvasH;
constexpr std::array<Wall, 4> kWalls{{
    {W / 2, -1, W, 0},     // top
    {W / 2, H + 1, W, 1},  // bottom
    {-1, H / 2, 0, H},     // left
    {W + 1, H / 2, 0, H},  // right
}};
const BodyDef kBubbleBody{.dynamic = true, .density = 0.3, .friction = 0.3, .bounce = 0.2, .gravityScale = 1};
constexpr double kStartPush = 2.75;

// The fling: a movement of more than this many units on an axis counts as
// right (x) or down (y); anything else as left or up.
constexpr double kFlingSlack = 10;
constexpr double kFlingForce = 10000;

// Tilting the device turns the gravity; other orientation types leave it.
struct Tilt {
    const char* type;
    double gx, gy;
    const char* alsoPrinted;
};
constexpr std::array<Tilt, 4> kTilts{{
    {"portraitUpsideDown", -50, 0, "kasep"},
    {"portrait", 50, 0, nullptr},
    {"landscapeLeft", 0, -50, nullptr},
    {"landscapeRight", 0, 50, nullptr},
}};

// The play button rocks: a new swing every 600 ms, each lasting 1000 ms.
constexpr double kRockEveryMs = 600;
constexpr double kSwingMs = 1000;
constexpr double kSwingDegrees = 30;

constexpr int kTapsBeforeCredits = 5;  // the sixth tap on `tujuh` opens the credits
constexpr double kCreditsAfterMs = 1000;

class PageMenu : public GameScene {
public:
    PageMenu() {
        E().scenes.purgeHidden();
        E().analytics.init(settings().analyticsKey);
        resetGameFields();
    }

    // ---- the taps ---------------------------------------------------------

    void tapTujuh() {
        if (sevenTaps_ < kTapsBeforeCredits) {
            ++sevenTaps_;
            return;
        }
        SceneChange toCredits;
        toCredits.target = "page_3";
        toCredits.delayMs = 0;
        toCredits.key = "newTimer_316";
        toCredits.recycle = true;
        deferredChange(toCredits, "tujuh");
    }

    void tapPlay() {
        auto& s = shared();
        s.skoring = 250;
        s.temp = 0;
        // A second tap before the change fires finds these gone already.
        for (const char* name : kGoneOnPlay)
            if (auto o = layer(name)) o->removeSelf();
        E().physics.stop();
        stopAndRelease(kMusicChannel, "nabii");
        stopAndRelease(kTitleChannel, "vonabi");
        playSound("iwe", kPlaySoundChannel);
        SceneChange toGame;
        toGame.target = "page_bismillah";
        toGame.delayMs = 0;
        toGame.key = "newTimer_321";
        toGame.steps = [] { shared().mundur = 60; };
        deferredChange(toGame, "play");
    }

    void tapCredits() {
        E().scenes.load("page_3");
        pulse("creditt", "pulse_credit");
        SceneChange toCredits;
        toCredits.target = "page_3";
        toCredits.delayMs = kCreditsAfterMs;
        toCredits.key = "newTimer_323";
        toCredits.recycle = true;
        deferredChange(toCredits, "creditt");
        E().analytics.logEvent("viewCredit");
    }

    void tapInstructions() {
        showLayer("petunjuk", "newTransition_324");
        fadeLayer("hurx", "newTransition_325", 1, 0);
        pulse("but_petunjuk", "Pulse_petunjuk");
    }

    void closeInstructions() {
        hideLayer("petunjuk", "newTransition_323");
        hideLayer("hurx", "newTransition_325");
    }

    void sayTitle() { playSound("vonabi", kTitleChannel); }

protected:
    void onCreate(Group&) override {
        loadSound("nabii", "nabii.mp3");
        loadSound("vonabi", "vonabi.mp3");
        loadSound("iwe", "iwe.mp3");
        loadSound("bismillah", "bismillah.mp3");
        addImage(kBackground.name, kBackground.file, kBackground.w, kBackground.h, kBackground.x, kBackground.y);
        buildImages(*this, kBubbles);
        buildImages(*this, kControls);
        sevenTaps_ = 0;
        layer("petunjuk")->alpha = 0;
        layer("hurx")->alpha = 0;
    }

    void onShow(Phase p) override {
        // Once a game has been played, every show starts from fresh scenes.
        if (timerID().set) E().scenes.purgeHidden();
        if (p != Phase::Did) return;

        recycleNeighbours({"page_1", "page_3", "page_score"});
        E().physics.start();
        playSound("nabii", kMusicChannel, -1, 500);
        playSound("vonabi", kTitleChannel);
        writeBookmark(kBookmarkPage);

        TweenOptions breathe;
        breathe.seconds = 3;
        breathe.delaySeconds = 0.1;
        breathe.repeat = -1;
        breathe.reflect = true;
        fileTween("wPulse", layer("logo"), scaleTo(1.15), breathe);

        buildWorld();
        startRocking();
        listen();
    }

    void onHide(Phase p) override {
        if (p != Phase::Will) return;
        shared().cancelAllTimers();
        stopRocking();
        if (orientationListener_) {
            E().input.removeListener(orientationListener_);
            orientationListener_ = 0;
        }
        // The world keeps running: the play tap stops it, the credits start
        // it again with their own bodies.
        hideCleanup({.stopPhysics = false,
                     .cancelTimers = false,
                     .channels = {kMusicChannel, kPlaySoundChannel, kTitleChannel, kGreetingChannel}});
    }

private:
    static PageMenu* find() { return E().scenes.findAs<PageMenu>(kScene); }

    void stopAndRelease(int channel, const std::string& key) {
        stopChannels({channel});
        auto it = sounds.find(key);
        if (it == sounds.end()) return;  // released by an earlier tap
        E().audio->release(it->second);
        sounds.erase(it);
    }

    // A button swells and shrinks twice, then returns to its place and size.
    // A pulse still running is put back to where it began first.
    void pulse(const std::string& name, const std::string& key) {
        auto& gt = shared().gt;
        if (gt.has(key)) E().tweens.rewind(gt.get(key));
        TweenOptions o;
        o.seconds = 1;
        o.delaySeconds = 0.1;
        o.repeat = 1;
        o.reflect = true;
        o.onComplete = [](DisplayObject& d) { layerReset(d); };
        fileTween(key, layer(name), scaleTo(1.25), o);
    }

    void buildWorld() {
        auto& physics = E().physics;
        physics.setScale(kUnitsPerMetre);
        for (const auto& w : kWalls) {
            auto wall = newRect(*view(), w.x, w.y, w.w, w.h);
            wall->fill = Color{0, 0, 0, 1};
            physics.addStaticRect(wall);
        }
        for (const auto& b : kBubbles) {
            auto o = layer(b.name);
            physics.addBody(o, kBubbleBody);
            o->myName = b.name;
        }
        for (auto it = kBubbles.rbegin(); it != kBubbles.rend(); ++it)
            physics.applyForce(*layer(it->name), kStartPush, kStartPush);
    }

    void startRocking() {
        rockTimer_ = E().timers.start(
            kRockEveryMs,
            [](const TimerEvent&) {
                if (auto* self = find()) self->swing();
            },
            Timers::kForever);
    }

    void swing() {
        double to;
        if (rockDirection_ == 0) {
            rockDirection_ = 1;
            to = -kSwingDegrees;
        } else {
            rockDirection_ = 0;
            to = kSwingDegrees;
        }
        Props p;
        p.rotation = to;
        TransitionOptions o;
        o.timeMs = kSwingMs;
        o.easing = Easing::InOutCubic;
        // At most two swings overlap; the older is done before a third starts.
        swings_[nextSwing_] = E().transitions.to(layer("play"), p, o);
        nextSwing_ = 1 - nextSwing_;
    }

    void stopRocking() {
        E().timers.cancel(rockTimer_);
        rockTimer_ = 0;
        for (auto& h : swings_) {
            E().transitions.cancel(h);
            h = 0;
        }
    }

    void listen() {
        publishGlobal("but_hurx", [](DisplayObject*) {
            if (auto* self = find()) self->closeInstructions();
        });
        publishGlobal("but_logo", [](DisplayObject*) {
            if (auto* self = find()) self->sayTitle();
        });
        onTap("tujuh", [](DisplayObject&) {
            if (auto* self = find()) self->tapTujuh();
        });
        onTap("play", [](DisplayObject&) {
            if (auto* self = find()) self->tapPlay();
        });
        onTap("creditt", [](DisplayObject&) {
            if (auto* self = find()) self->tapCredits();
        });
        onTap("but_petunjuk", [](DisplayObject&) {
            if (auto* self = find()) self->tapInstructions();
        });
        onTapGlobal("hurx", "but_hurx");
        onTapGlobal("logo", "but_logo");
        for (const auto& b : kBubbles) layer(b.name)->setTouchListener(fling);
        orientationListener_ = E().input.addOrientationListener(tilt);
    }

    static bool fling(DisplayObject& bubble, const TouchEvent& e) {
        if (e.phase != TouchPhase::Moved) return false;
        const double dx = e.x - e.xStart, dy = e.y - e.yStart;
        const int h = dx > kFlingSlack ? 1 : 0;
        const int v = dy > kFlingSlack ? 1 : 0;
        auto& out = E().console;
        if (dx > kFlingSlack) out.print("kanan");
        if (dx < -kFlingSlack) out.print("kiri");
        if (dy > kFlingSlack) out.print("bawah");
        if (dy < -kFlingSlack) out.print("atas");
        out.print(std::to_string(v) + "  " + std::to_string(h));
        E().physics.applyForce(bubble, h ? kFlingForce : -kFlingForce, v ? kFlingForce : -kFlingForce);
        return true;
    }

    static void tilt(const OrientationEvent& e) {
        E().console.print(e.type);
        for (const auto& t : kTilts) {
            if (e.type != t.type) continue;
            if (t.alsoPrinted) E().console.print(t.alsoPrinted);
            E().physics.setGravity(t.gx, t.gy);
            return;
        }
    }

    // Module state: kept from the fresh load across recycles.
    int sevenTaps_ = 0;      // taps on `tujuh`, again 0 at every create
    int rockDirection_ = 0;  // 0: the next swing goes to -30 degrees, 1: to +30
    Handle rockTimer_ = 0;
    std::array<Handle, 2> swings_{};
    int nextSwing_ = 0;
    int orientationListener_ = 0;
};

}  // namespace

std::unique_ptr<Scene> makePage2() { return std::make_unique<PageMenu>(); }

}  // namespace tb
