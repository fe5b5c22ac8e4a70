// The splash: the maker's imprint slides in, the opening picture shrinks
// away, the cat plays and runs off, and about 7.5 s after the show the title
// menu follows. No input.
#include <array>

#include "scenes/FlowLayers.h"
#include "scenes/FlowScenes.h"

namespace tb {

namespace {

constexpr const char* kScene = "page_1";

// Creation order, later on top.
constexpr ImageLayer kBackground{"BACKVOQ", "p1_backvoq.png", 2048, 1536, 1024, 768};
constexpr ImageLayer kLogo{"VOQLOGO", "p1_voqlogo.png", 892, 440, 2671, 724};  // wholly right of the canvas
constexpr ImageLayer kFirst{"first", "p1_first.png", 1152, 1736, 983, 1463};

// The cat: 14 frames of 639 x 488 side by side.
const SpriteSheet kCatSheet{"ucing_bumper2.png", 639, 488, 14, 8946, 488};
const std::vector<SpriteSequence> kCatRuns{
    {"testing", 1, 14, 1000, 1, "forward"},
    {"kadua", 5, 7, 1000, 1, "forward"},
};
constexpr double kCatX = 1040, kCatY = 1246;

constexpr int kCatChannel = 1;
constexpr int kWhooshChannel = 7;

// The timeline, from show "did".
constexpr double kCatTweenAfterMs = 200;
constexpr double kWhooshAfterMs = 1000;
constexpr double kMenuLoadAfterMs = 3200;  // counted from step B
constexpr double kMenuGoAfterMs = 1500;    // counted from the menu's load

// A tween's end place, given as the top-left corner the layer ends at.
Props endAtCorner(double left, double top, double w, double h, double scale) {
    Props p;
    p.x = left + w / 2;
    p.y = top + h / 2;
    p.xScale = scale;
    p.yScale = scale;
    p.alpha = 1;
    return p;
}

TweenOptions once(double seconds, double delaySeconds, std::function<void(DisplayObject&)> done = {}) {
    TweenOptions o;
    o.seconds = seconds;
    o.delaySeconds = delaySeconds;
    o.onComplete = std::move(done);
    return o;
}

class PageSplash : public GameScene {
public:
    PageSplash() {
        E().scenes.purgeHidden();
    }

protected:
    void onCreate(Group&) override {
        loadSound("meong", "cat.mp3");
        loadSound("wut", "wut.mp3");
        addImage(kBackground.name, kBackground.file, kBackground.w, kBackground.h, kBackground.x, kBackground.y);
        addImage(kLogo.name, kLogo.file, kLogo.w, kLogo.h, kLogo.x, kLogo.y);
        auto cat = addSprite("A5", kCatSheet, kCatRuns, kCatX, kCatY, kCatSheet.frameW, kCatSheet.frameH);
        cat->setSequence("testing");
        cat->play();  // the first run passes unseen, before the show
        addImage(kFirst.name, kFirst.file, kFirst.w, kFirst.h, kFirst.x, kFirst.y);
        cat->alpha = 0;  // oldAlpha stays 1
    }

    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        recycleNeighbours({"page_2"});

        // These timers are not filed: they outlive a hide, so they look the
        // splash up again when they fire.
        E().timers.start(kCatTweenAfterMs, [](const TimerEvent&) {
            if (auto* self = find()) self->startCatRun();
        });
        E().timers.start(kWhooshAfterMs, [](const TimerEvent&) {
            if (auto* self = find()) self->playSound("wut", kWhooshChannel);
        });

        fileTween("linear_761", layer(kLogo.name), endAtCorner(608, 510, kLogo.w, kLogo.h, 1),
                  once(0.15, 2.7, [](DisplayObject&) {
                      if (auto* self = find()) self->stepB();
                  }));
        fileTween("linear_831", layer(kFirst.name), endAtCorner(431, 369, kFirst.w, kFirst.h, 0.25),
                  once(0.8, 1, [](DisplayObject&) {
                      if (auto* self = find()) {
                          self->stepA();
                          self->playSound("meong", kCatChannel);
                      }
                  }));
    }

    void onHide(Phase p) override {
        if (p != Phase::Will) return;
        hideCleanup({.stopPhysics = false, .cancelTimers = true, .channels = {kCatChannel, kWhooshChannel}});
    }

private:
    static PageSplash* find() { return E().scenes.findAs<PageSplash>(kScene); }

    SpriteObject* cat() const { return layerAs<SpriteObject>("A5").get(); }

    void playRun(const char* run) {
        if (auto* c = cat()) {
            c->setSequence(run);
            c->play();
        }
    }

    // The cat slides off to the right, wholly off the canvas.
    void startCatRun() {
        fileTween("linear_kanan", layer("A5"),
                  endAtCorner(2519, 1020, kCatSheet.frameW, kCatSheet.frameH, 1), once(0.5, 3));
    }

    // The opening picture has shrunk: it goes, and the cat shows.
    void stepA() {
        hideLayer(kFirst.name, "newTransition_735");
        showLayer("A5", "newTransition_736");
        playRun("testing");
    }

    // The imprint stands in place: the last stretch to the menu begins.
    void stepB() {
        playRun("kadua");
        SceneChange toMenu;
        toMenu.target = "page_2";
        toMenu.delayMs = kMenuLoadAfterMs;
        toMenu.key = "newTimer_735";
        toMenu.recycle = true;
        toMenu.loadThenGoAfterMs = kMenuGoAfterMs;
        deferredChange(toMenu);
    }
};

}  // namespace

std::unique_ptr<Scene> makePage1() { return std::make_unique<PageSplash>(); }

}  // namespace tb
