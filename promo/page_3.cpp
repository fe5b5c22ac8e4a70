// The credits: a tall picture of the credit text rolls upwards, again and
// again, over a backdrop, while number bubbles fall gently and bounce inside
// the edges of the canvas. The home button leads back to the title menu.
#include <array>
#include <cmath>
#include <string>

#include "shell/GameScene.h"

namespace tb {

std::unique_ptr<Scene> makePage3();

namespace {

constexpr const char* kScene = "page_3";

struct Picture {
    const char* name;
    const char* file;
    double w, h;
    double x, y;
    double alpha;
};

constexpr double kHalfSeen = 0.50196078431373;  // 128 of 255

// Creation order, later on top.
constexpr std::array<Picture, 14> kLayers{{
    {"BG", "p3_bg.png", 2052, 1538, 1034, 767, 1},
    {"credittt", "p3_credittt.png", 1500, 4068, 994, 3438, 1},
    {"wqe", "p3_wqe.png", 2048, 138, 1024, 1467, 0},
    {"dualima", "p3_dualima.png", 208, 172, 1159, 492, 1},
    {"duasatu", "p3_duasatu.png", 194, 148, 1560, 191, 1},
    {"delapanbelas", "p3_delapanbelas.png", 212, 178, 1636, 444, 1},
    {"limabelas", "p3_limabelas.png", 208, 170, 285, 633, 1},
    {"tigabelas", "p3_tigabelas.png", 188, 140, 432, 326, 1},
    {"sebelas", "p3_sebelas.png", 196, 152, 1345, 137, 1},
    {"sepuluh", "p3_sepuluh.png", 214, 190, 786, 296, 1},
    {"sembilan", "p3_sembilan.png", 208, 180, 930, 723, 1},
    {"satu", "p3_satu.png", 2056, 312, 1017, 1398, 1},
    {"buthome4", "p3_buthome4.png", 130, 130, 1939, 97, 1},
    // Lies over the home button without a listener, so its taps reach it.
    {"buthome43", "p3_buthome43.png", 130, 130, 1939, 97, kHalfSeen},
}};

// The bodies, in the order they join the world.
constexpr std::array<const char*, 9> kBodies{{"delapanbelas", "dualima", "duasatu", "limabelas", "satu", "sebelas",
                                              "sembilan", "sepuluh", "tigabelas"}};
const BodyDef kBubbleBody{.dynamic = true, .density = 0.3, .friction = 0.3, .bounce = 1, .gravityScale = 0.1};

constexpr double kUnitsPerMetre = 30;
constexpr double kGravityX = 0, kGravityY = 9.8;

struct Wall {
    double x, y, w, h;
};

constexpr int kMusicChannel = 1;
constexpr int kBookmarkPage = 3;

// The roll: from where it is built to 4000 units above the canvas's top
// (its centre at -4000 + half its height), in 31 s, over and over.
constexpr double kRollSeconds = 31;
constexpr double kRollFirstDelaySeconds = 0.1;
constexpr double kRollLeft = 244;
constexpr double kRollTop = -4000;

constexpr double kHomeAfterMs = 1000;

std::string number(double v) {
    if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

class PageCredits : public GameScene {
public:
    // W and H as the module reads them when it loads.
    PageCredits()
        : walls_{{
              {width_ / 2, -1, width_, 0},            // top
              {width_ / 2, height_ + 1, width_, 1},   // bottom
              {-1, height_ / 2, 0, height_},          // left
              {width_ + 1, height_ / 2, 0, height_},  // right
          }} {}

protected:
    void onCreate(Group&) override {
        loadSound("credit", "credit.mp3");
        for (const auto& l : kLayers) addImage(l.name, l.file, l.w, l.h, l.x, l.y, l.alpha);
    }

    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        recycleNeighbours({"page_2"});
        auto& physics = E().physics;
        physics.start();  // bodies never sleep in this world
        playSound("credit", kMusicChannel, -1, 500);
        writeBookmark(kBookmarkPage);

        auto roll = layer("credittt");
        auto& out = E().console;
        out.print(number(roll->x));
        out.print(number(roll->width));
        out.print(number(roll->width / 2));
        Props to;
        to.x = kRollLeft + roll->width / 2;
        to.y = kRollTop + roll->height / 2;
        to.alpha = 1;
        to.xScale = 1;
        to.yScale = 1;
        TweenOptions o;
        o.seconds = kRollSeconds;
        o.delaySeconds = kRollFirstDelaySeconds;
        o.repeat = -1;
        fileTween("linear_528", roll, to, o);

        physics.setScale(kUnitsPerMetre);
        physics.setGravity(kGravityX, kGravityY);
        for (const auto& w : walls_) {
            auto wall = newRect(*view(), w.x, w.y, w.w, w.h);
            wall->fill = Color{0, 0, 0, 1};
            physics.addStaticRect(wall);
        }
        for (const char* name : kBodies) {
            auto o = layer(name);
            physics.addBody(o, kBubbleBody);
            o->myName = name;
        }

        onTap("buthome4", [](DisplayObject&) {
            if (auto* self = E().scenes.findAs<PageCredits>(kScene)) self->home();
        });
    }

    void onHide(Phase p) override {
        if (p != Phase::Will) return;
        hideCleanup({.stopPhysics = true, .cancelTimers = true, .channels = {kMusicChannel}});
    }

private:
    // The menu is built at once and shown a second later.
    void home() {
        E().scenes.load("page_2");
        SceneChange toMenu;
        toMenu.target = "page_2";
        toMenu.delayMs = kHomeAfterMs;
        toMenu.key = "newTimer_729";
        toMenu.recycle = true;
        deferredChange(toMenu, "buthome4");
    }

    const double width_ = kCanvasW, height_ = kCanvasH;
    const std::array<Wall, 4> walls_;
};

}  // namespace

std::unique_ptr<Scene> makePage3() { return std::make_unique<PageCredits>(); }

}  // namespace tb
