// The catalogue of other apps: three tabs (story books, games, apps), each a
// group of pictures of which one is shown at a time. A picture opens a store
// page through the system; the exit button leads back to the title menu.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameScene.h"
#include "shell/Settings.h"

namespace tb {

namespace {

struct Picture {
    double w, h, x, y;  // drawn size and canvas centre at create
};

// One tab: its pictures, the group that holds them and the action names.
struct Shelf {
    const char* tab;         // what catalogueAddress() calls it
    const char* prefix;      // picture layer i is prefix + i, file prefix + i + ".png"
    const char* group;       // the group layer
    const char* itemAction;  // global of item i: itemAction + i
    int linked;              // items 1..linked have an action
    std::vector<Picture> items;
};

const Shelf kStory{"story",
                   "storybook",
                   "gpStoryBook",
                   "tapStory",
                   23,
                   {{240, 168, 663, 680},  {248, 164, 901, 678},  {250, 166, 1143, 680}, {250, 166, 1387, 679},
                    {236, 176, 662, 838},  {252, 170, 903, 843},  {248, 176, 1142, 838}, {246, 176, 1386, 838},
                    {240, 158, 666, 998},  {234, 158, 906, 998},  {238, 160, 1147, 998}, {238, 158, 1388, 997},
                    {240, 164, 664, 1163}, {252, 164, 902, 1162}, {240, 162, 1147, 1163}, {240, 162, 1386, 1162},
                    {168, 228, 624, 1525}, {176, 234, 829, 1527}, {174, 232, 1027, 1525}, {178, 234, 1226, 1527},
                    {176, 232, 1424, 1525}, {172, 228, 627, 1754}, {176, 236, 826, 1756}, {176, 236, 1028, 1756},
                    {168, 228, 1217, 1754}, {170, 230, 1417, 1755}, {238, 164, 663, 1320}}};

const Shelf kGames{"games",
                   "games",
                   "gpGames",
                   "tapGames",
                   10,
                   {{246, 174, 660, 673}, {246, 174, 903, 673}, {240, 174, 1146, 673}, {246, 164, 1386, 678},
                    {246, 164, 660, 843}, {242, 162, 911, 843}, {246, 162, 1143, 842}, {242, 164, 1390, 843},
                    {240, 164, 663, 1007}, {244, 166, 912, 1008}}};

const Shelf kApps{"apps",
                  "apps",
                  "gpApps",
                  "tapApps",
                  15,
                  {{242, 166, 663, 676},  {242, 166, 905, 679},  {240, 166, 1148, 675}, {242, 164, 1390, 679},
                   {242, 166, 665, 837},  {244, 162, 906, 839},  {244, 162, 1148, 839}, {244, 162, 1391, 839},
                   {244, 162, 666, 1008}, {242, 164, 905, 1009}, {244, 162, 1148, 1007}, {244, 162, 1390, 1008},
                   {242, 162, 666, 1168}, {244, 164, 906, 1169}, {248, 166, 1150, 1166}, {962, 650, 1025, 1580}}};

std::string itemLayer(const Shelf& s, int i) { return s.prefix + std::to_string(i); }

struct Art {
    const char* name;
    const char* file;
    double w, h, x, y;
};

// Tab images and their selected-state images, in drawing order.
const Art kTabArt[] = {
    {"gamespop", "gamespop.png", 266, 158, 1283, 401},    {"gameshover", "gameshover.png", 264, 156, 1283, 400},
    {"storypop", "storypop.png", 274, 162, 1005, 401},    {"storyhover", "storyhover.png", 272, 162, 1004, 402},
    {"appspop", "appspop.png", 270, 160, 720, 402},       {"apphover", "apphover.png", 268, 158, 720, 402},
};
const Art kExit{"exitpop", "exitpop.png", 154, 156, 1675, 283};

// The tab actions: the tab image takes the tap, then its group and its
// selected-state image are shown and the other two of each hidden.
struct TabAction {
    const char* action;
    const char* tabImage;
    const char* group;
    const char* selected;
};
const TabAction kTabs[] = {
    {"tapApps", "appspop", "gpApps", "apphover"},
    {"tapGames", "gamespop", "gpGames", "gameshover"},
    {"tapStory", "storypop", "gpStoryBook", "storyhover"},
};

constexpr int kMusicChannel = 1;
constexpr int kExitChannel = 4;
constexpr double kMusicFadeInMs = 500;
constexpr double kExitDelayMs = 500;
constexpr double kPulseScale = 1.2, kPulseSeconds = 0.3, kPulseDelaySeconds = 0.1;

// The story window: worked out from the story group's bounds.
constexpr double kWindowTopFromCentre = 610;  // top edge = centre y - 610
constexpr double kWindowExtraW = 10, kWindowLessH = 790, kContentExtraH = 10;

class Iklan : public GameScene {
protected:
    void onCreate(Group& view) override {
        // 1. the groups and the sounds
        std::shared_ptr<Group> story = makeGroup(kStory.group);
        std::shared_ptr<Group> games = makeGroup(kGames.group);
        std::shared_ptr<Group> apps = makeGroup(kApps.group);
        loadSound("nabii", "nabii.mp3");
        loadSound("iwe", "iwe.mp3");

        // 2. the layers, bottom to top
        addImage("assets", "assets.png", 2048, 1536, 1024, 768);
        addShelf(kGames, true);
        addShelf(kApps, true);
        addShelf(kStory, false);
        for (const Art& a : kTabArt) addArt(a);
        addArt(kExit);

        // 3. each group takes its pictures and goes into the view, drawn
        // about the centre of their bounds
        fillGroup(*story, kStory, false);
        view.insert(story);
        recentreGroup(*story);
        fillGroup(*games, kGames, true);
        view.insert(games);
        recentreGroup(*games);
        fillGroup(*apps, kApps, true);
        view.insert(apps);
        recentreGroup(*apps);

        // 4. the apps tab is the one shown first
        for (const char* n : {"storyhover", "gameshover", kStory.group, kGames.group}) layer(n)->alpha = 0;

        // 5. the story window, from the story group's bounds
        const double cx = story->x, cy = story->y, w = story->width, h = story->height;
        auto scroll = std::make_shared<ScrollView>(cx - w / 2, cy - kWindowTopFromCentre, w + kWindowExtraW,
                                                   h - kWindowLessH);
        scroll->scrollHeight = h + kContentExtraH;
        scroll->horizontalScrollDisabled = true;
        scroll->name = "scrollStory";
        scroll->oriX = scroll->x;
        scroll->oriY = scroll->y;
        layers["scrollStory"] = scroll;

        // 6. story books and, above them, the apps scroll together; the
        // games stay where they are, under the window
        view.insert(scroll);
        for (const auto& g : {story, apps}) {
            scroll->insert(g);
            g->x = g->width / 2;
            g->y = g->height / 2;
        }
        scroll->attach(E().input);
    }

    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        recycleNeighbours({"page_1", "page_2"});
        playSound("nabii", kMusicChannel, -1, kMusicFadeInMs, 1);
        if (ObjectPtr exit = layer("exitpop")) {
            exit->xScale = exit->oriXs;
            exit->yScale = exit->oriYs;
        }
        publishActions();
        for (const TabAction& t : kTabs) onTapGlobal(t.tabImage, t.action);
        for (const Shelf* s : {&kStory, &kGames, &kApps})
            for (int i = 1; i <= s->linked; ++i) onTapGlobal(itemLayer(*s, i), s->itemAction + std::to_string(i));
        onTapGlobal("exitpop", "tapExit");
    }

    void onHide(Phase p) override {
        if (p == Phase::Will) hideCleanup({.cancelTimers = true, .channels = {kMusicChannel, kExitChannel}});
    }

private:
    std::shared_ptr<Group> makeGroup(const std::string& name) {
        auto g = std::make_shared<Group>();
        g->name = name;
        g->oldAlpha = 1;
        layers[name] = g;
        return g;
    }

    void addArt(const Art& a) { addImage(a.name, a.file, a.w, a.h, a.x, a.y); }

    void addShelf(const Shelf& s, bool lastFirst) {
        const int n = static_cast<int>(s.items.size());
        for (int k = 0; k < n; ++k) {
            const int i = lastFirst ? n - k : k + 1;
            const Picture& pic = s.items[i - 1];
            addImage(itemLayer(s, i), itemLayer(s, i) + ".png", pic.w, pic.h, pic.x, pic.y);
        }
    }

    void fillGroup(Group& g, const Shelf& s, bool lastFirst) {
        const int n = static_cast<int>(s.items.size());
        for (int k = 0; k < n; ++k) {
            const int i = lastFirst ? n - k : k + 1;
            if (ObjectPtr o = layer(itemLayer(s, i))) g.insert(o);
        }
    }

    // Draw the group's children about the centre of their common bounds, so
    // that every picture stays at its canvas place and the group's position
    // is that centre.
    static void recentreGroup(Group& g) {
        const Rect b = g.childBounds();
        g.setAnchorChildren(true);
        g.width = b.w;
        g.height = b.h;
        g.x = b.x + b.w / 2;
        g.y = b.y + b.h / 2;
        g.oriX = g.x;
        g.oriY = g.y;
    }

    void publishActions() {
        std::weak_ptr<int> alive = alive_;
        for (const TabAction& t : kTabs) {
            const TabAction* tab = &t;
            publishGlobal(t.action, [this, alive, tab](DisplayObject*) {
                if (!alive.expired()) showTab(*tab);
            });
        }
        for (const Shelf* s : {&kStory, &kGames, &kApps})
            for (int i = 1; i <= s->linked; ++i) {
                const std::string tab = s->tab;
                publishGlobal(s->itemAction + std::to_string(i), [tab, i](DisplayObject*) {
                    // What the system answers changes nothing here.
                    (void)E().system->openURL(catalogueAddress(tab, i));
                });
            }
        publishGlobal("tapExit", [this, alive](DisplayObject* o) {
            if (!alive.expired()) tapExit(o);
        });
    }

    void showTab(const TabAction& chosen) {
        for (const TabAction& t : kTabs) {
            const bool on = &t == &chosen;
            for (const char* n : {t.group, t.selected}) {
                if (on)
                    showLayer(n, n, 0);
                else
                    hideLayer(n, n, 0);
            }
        }
    }

    void tapExit(DisplayObject* tapped) {
        SceneChange c;
        c.target = "page_2";
        c.delayMs = kExitDelayMs;
        c.key = "newTimer_529";
        c.recycle = true;
        deferredChange(c, tapped && !tapped->name.empty() ? tapped->name : "exitpop");

        playSound("iwe", kExitChannel, 0, 0, 1);

        auto& gt = shared().gt;
        if (gt.has("pulExit")) E().tweens.rewind(gt.get("pulExit"));
        Props to;
        to.xScale = kPulseScale;
        to.yScale = kPulseScale;
        TweenOptions opt;
        opt.seconds = kPulseSeconds;
        opt.repeat = 0;  // one pass
        opt.delaySeconds = kPulseDelaySeconds;
        opt.onComplete = [](DisplayObject&) {};
        fileTween("pulExit", layer("exitpop"), to, opt);
    }

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<Scene> makeIklan() { return std::make_unique<Iklan>(); }

}  // namespace tb
