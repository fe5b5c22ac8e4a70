// The app-portal list: a grid of cards fetched from the portal server, each
// with its icon (downloaded while the screen is up) and a download button
// that opens the app or its store page. The back button leads to the menu.
#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/system/Files.h"
#include "engine/system/Json.h"
#include "shell/GameScene.h"
#include "shell/Settings.h"

namespace tb {

namespace {

// The grid, in canvas units.
constexpr double kTopMargin = 120, kLeftMargin = 160;
constexpr double kCardW = 512, kCardH = 630, kGap = 96;
constexpr double kColumnPitch = kCardW + kGap, kRowPitch = kCardH + kGap;
constexpr double kSpinnerSize = 128;
constexpr double kButtonW = 400, kButtonH = 83;
constexpr double kButtonDx = 254, kButtonDy = 539.5;
constexpr double kIconDx = 260, kIconDy = 260;

constexpr int kMusicChannel = 1;
constexpr double kMusicVolume = 0.7;
constexpr int kBookmarkNumber = 18;
constexpr double kSpinnerDelayMs = 100, kSpinnerTurnMs = 1000;
constexpr double kIconFadeMs = 150;
constexpr double kBackDelayMs = 900, kFadeMs = 400;
constexpr double kPreloadMs = 5000;

const char* const kListPath = "apportal.php/get_list";

// What a portal answer may cost: the list is small text, an icon a small
// picture; a slow or silent server gives up after a few seconds.
constexpr std::size_t kMaxListBytes = 512 * 1024;
constexpr std::size_t kMaxIconBytes = 1024 * 1024;
constexpr long long kMaxIconPixels = 1024LL * 1024LL;
constexpr long kConnectTimeoutMs = 5000, kTotalTimeoutMs = 10000;
// Cards beyond these are not built (each one costs pictures and a fetch).
constexpr int kMaxCards = 100;

HttpOptions requestOptions(std::size_t maxBytes) {
    HttpOptions o;
    o.connectTimeoutMs = kConnectTimeoutMs;
    o.totalTimeoutMs = kTotalTimeoutMs;
    o.maxBodyBytes = maxBytes;
    o.maxImagePixels = kMaxIconPixels;
    return o;
}

// The download button carries the two addresses it opens.
class DownloadButton : public ImageObject {
public:
    std::string app_url_scheme;    // opened first
    std::string app_download_url;  // opened when the first cannot be
};

// One text field of a portal entry; "" when it is missing or not text.
std::string field(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return "";
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

struct Addresses {
    std::string first, second;
};

// Which of an entry's addresses the button opens, by the device platform.
Addresses addressesFor(const std::string& platform, const nlohmann::json& entry) {
    if (platform == "Android") return {field(entry, "app_playstore_url"), field(entry, "app_playstore_url")};
    if (platform == "iPhone OS") return {field(entry, "app_url_scheme"), field(entry, "app_store_url")};
    return {field(entry, "app_store_url"), field(entry, "app_url_scheme")};
}

template <class T>
std::shared_ptr<T> place(Group& parent, std::shared_ptr<T> o, const std::string& name, const std::string& file,
                         double w, double h, double x, double y) {
    o->file = file;
    o->name = name;
    o->width = w;
    o->height = h;
    o->x = o->oriX = x;
    o->y = o->oriY = y;
    parent.insert(o);
    return o;
}

// What one show of the screen has: its card scroll view and the list.
struct ShowState {
    std::weak_ptr<ScrollView> scroll;
    int columns = 1;
    std::string platform;
    int count = 0;  // n, 0 until the list has arrived
    std::weak_ptr<std::vector<int>> requests;  // the scene's, while it is held
};

void keep(const ShowState& st, int id) {
    if (auto r = st.requests.lock()) r->push_back(id);
}

class Opening : public GameScene {
public:
    ~Opening() override { dropRequests(); }

    void destroy() override { dropRequests(); }

protected:
    void onCreate(Group& view) override {
        gpButton_ = std::make_shared<Group>();
        gpButton_->name = "gpButton";
        loadSound("cover", "isi.mp3");
        addImage("Layer_1", "applist_bg.png", 2048, 1536, 1024, 768);
        buttonback_ = addImage("buttonback", "buttonnext.png", 196, 206, 1920, 1390);
        // The button's group lives in the view too, so that it is on screen
        // only with this scene.
        view.insert(gpButton_);
        if (buttonback_) gpButton_->insert(buttonback_);
    }

    void onShow(Phase p) override {
        if (p != Phase::Did) return;
        recycleNeighbours({"page_1", "page_2"});
        playSound("cover", kMusicChannel, -1, 0, kMusicVolume);
        writeBookmark(kBookmarkNumber);

        auto st = std::make_shared<ShowState>();
        const double w = kCanvasW, h = kCanvasH;
        st->platform = E().system->device.platformName;
        st->columns = std::max(1, static_cast<int>(std::floor((w - kLeftMargin) / kColumnPitch)));

        auto scroll = std::make_shared<ScrollView>(0, 0, w, h);
        scroll->name = "scrollView";
        scroll->scrollHeight = h;  // grows with the cards once they come
        scroll->horizontalScrollDisabled = true;
        scroll->bounce = true;
        scroll->listener = [](const ScrollEvent& e) {
            if (e.limitReached.empty()) return;
            if (e.direction == "up") E().console.print("Reached top limit");
            else if (e.direction == "down") E().console.print("Reached bottom limit");
            else if (e.direction == "left") E().console.print("Reached left limit");
            else if (e.direction == "right") E().console.print("Reached right limit");
        };
        if (Group* v = view()) {
            v->insert(scroll);
            v->insert(gpButton_);  // above the cards
        }
        // The cards of an earlier show stay in the view, beneath, but only
        // the new list takes the drags.
        if (auto old = lastScroll_.lock()) old->detach();
        scroll->attach(E().input);
        lastScroll_ = scroll;
        st->scroll = scroll;
        st->requests = requests_;

        requestList(st);

        publishActions();
        onTapGlobal("buttonback", "tapBack");
        fileTimer("timer_pl", kPreloadMs, [] { E().scenes.load("page_2"); });
    }

    void onHide(Phase p) override {
        if (p != Phase::Will) return;
        stopChannels({kMusicChannel});
        releaseSounds();
        shared().cancelAllTimers();  // a pending back change and the preload
    }

private:
    void publishActions() {
        publishGlobal("downloadApp", [](DisplayObject* o) { downloadApp(dynamic_cast<DownloadButton*>(o)); });
        std::weak_ptr<int> alive = alive_;
        publishGlobal("tapBack", [this, alive](DisplayObject* o) {
            if (!alive.expired()) tapBack(o);
        });
    }

    static void downloadApp(DownloadButton* button) {
        E().console.print("download application");
        if (!button) return;
        // Addresses from the portal are only ever handed to the system to
        // open; it refuses local files and malformed addresses.
        if (!E().system->openURL(button->app_url_scheme)) E().system->openURL(button->app_download_url);
    }

    void tapBack(DisplayObject* button) {
        SceneChange c;
        c.target = "page_2";
        c.delayMs = kBackDelayMs;
        c.key = "newTimer_562";
        c.recycle = true;
        c.effect = SceneEffect::Fade;
        c.effectMs = kFadeMs;
        deferredChange(c, button && !button->name.empty() ? button->name : "buttonback");
    }

    void requestList(const std::shared_ptr<ShowState>& st) {
        const std::string url = settings().portalBase + kListPath;
        const int id = E().http.get(
            url, [st](const HttpResponse& r) { onList(st, r); }, requestOptions(kMaxListBytes));
        keep(*st, id);
    }

    static void onList(const std::shared_ptr<ShowState>& st, const HttpResponse& r) {
        Console& out = E().console;
        // A server that answers with an error page has sent no list either.
        if (r.isError || !r.ok) {
            if (!r.error.empty()) Console::diag("portal list: " + r.error);
            out.print("Network error!");
            return;
        }
        out.print("App data loaded");
        const JsonParse parsed = parseJsonBounded(r.body);
        const nlohmann::json& list = parsed.value;
        if (parsed.tooDeep()) {
            Console::diag("portal list: the answer is nested deeper than " + std::to_string(kMaxJsonDepth) +
                          " levels; no cards");
            return;
        }
        if (!parsed.ok() || !list.is_array()) {
            Console::diag("portal list: the answer is not a JSON list of apps; no cards");
            return;
        }
        st->count = static_cast<int>(list.size());
        out.print("data length: " + std::to_string(st->count));
        const int built = std::min(st->count, kMaxCards);
        if (built < st->count)
            Console::diag("portal list: only the first " + std::to_string(kMaxCards) + " apps get a card");
        for (int i = 1; i <= built; ++i) buildCard(st, i, list[i - 1]);
        // The list scrolls down to the last row of cards, with the top
        // margin below it too.
        if (auto scroll = st->scroll.lock()) {
            const int rows = (built + st->columns - 1) / st->columns;
            const double bottom = kTopMargin + rows * kRowPitch - kGap + kTopMargin;
            scroll->scrollHeight = std::max<double>(kCanvasH, bottom);
        }
    }

    static void buildCard(const std::shared_ptr<ShowState>& st, int i, const nlohmann::json& entry) {
        E().console.print("index: " + std::to_string(i) + " of " + std::to_string(st->count));
        auto scroll = st->scroll.lock();
        // The screen's view went while the answer was on its way.
        if (!scroll || scroll->removedInTree()) return;
        const double x0 = kLeftMargin + ((i - 1) % st->columns) * kColumnPitch;
        const double y0 = kTopMargin + ((i - 1) / st->columns) * kRowPitch;
        const std::string n = std::to_string(i);
        const std::string& img = shared().imgDir;

        place(*scroll, std::make_shared<ImageObject>(), "applist_" + n, img + "applist.png", kCardW, kCardH,
              x0 + kCardW / 2, y0 + kCardH / 2);
        auto spinner = place(*scroll, std::make_shared<ImageObject>(), "applist_load_" + n,
                             img + "applist_load.png", kSpinnerSize, kSpinnerSize, x0 + kCardW / 2, y0 + kCardH / 2);
        // One full turn, 100 ms in; then it stays as it is.
        std::weak_ptr<ImageObject> spin = spinner;
        E().timers.start(kSpinnerDelayMs, [spin](const TimerEvent&) {
            auto s = spin.lock();
            if (!s || s->removedInTree()) return;
            Props to;
            to.rotation = 360;
            TransitionOptions opt;
            opt.timeMs = kSpinnerTurnMs;
            opt.easing = Easing::Linear;
            E().transitions.to(s, to, opt);
        });

        fetchIcon(st, i, field(entry, "app_icon_url"), x0 + kIconDx, y0 + kIconDy);

        const Addresses a = addressesFor(st->platform, entry);
        auto button = place(*scroll, std::make_shared<DownloadButton>(), "applist_btn_download_" + n,
                            img + "applist_btn_download.png", kButtonW, kButtonH, x0 + kButtonDx, y0 + kButtonDy);
        button->app_url_scheme = a.first;
        button->app_download_url = a.second;
        button->setTapListener([](DisplayObject& d) {
            callGlobal("downloadApp", &d);
            return true;
        });
    }

    static void fetchIcon(const std::shared_ptr<ShowState>& st, int i, const std::string& url, double x, double y) {
        if (url.empty()) {
            Console::diag("portal entry " + std::to_string(i) + " has no icon address");
            return;
        }
        const std::string dir = E().system->tempDir;
        if (dir.empty()) {
            Console::diag("no private temporary folder for the icons");
            return;
        }
        // The file name is ours, never the server's.
        const std::string dest = dir + "app_" + std::to_string(i) + ".png";
        const int id = E().http.download(
            url, dest, [st, x, y](const HttpResponse& r) { onIcon(st, r, x, y); }, requestOptions(kMaxIconBytes),
            true);
        keep(*st, id);
    }

    static void onIcon(const std::shared_ptr<ShowState>& st, const HttpResponse& r, double x, double y) {
        Console& out = E().console;
        if (!r.ok) {
            if (!r.error.empty()) Console::diag("icon: " + r.error);
            out.print("Network error - download failed");
        } else {
            out.print("Icon loaded");
            showIcon(st, r.fullPath, x, y);
        }
        out.print("event.response.fullPath: \t" + r.fullPath);
        out.print("event.response.filename: \t" + r.filename);
        out.print("event.response.baseDirectory: \t" + r.baseDirectory);
    }

    static void showIcon(const std::shared_ptr<ShowState>& st, const std::string& path, double x, double y) {
        auto scroll = st->scroll.lock();
        if (!scroll || scroll->removedInTree()) return;
        long long w = 0, h = 0;
        const auto bytes = readTextFile(path);
        if (!bytes || !imageHeaderSize(*bytes, w, h) || w <= 0 || h <= 0) {
            Console::diag("icon " + path + " cannot be measured");
            return;
        }
        auto icon = std::make_shared<ImageObject>();
        std::string name = path.substr(path.rfind('/') + 1);
        if (name.size() > 4) name.resize(name.size() - 4);  // "app_<i>"
        place(*scroll, icon, name, path, static_cast<double>(w), static_cast<double>(h), x, y);
        icon->alpha = 0;
        Props to;
        to.alpha = 1;
        TransitionOptions opt;
        opt.timeMs = kIconFadeMs;
        E().transitions.to(icon, to, opt);
    }

    // Answers for a view that is gone are dropped.
    void dropRequests() {
        if (!hasEngine()) return;
        for (int id : *requests_) E().http.cancel(id);
        requests_->clear();
    }

    std::shared_ptr<Group> gpButton_;
    std::shared_ptr<ImageObject> buttonback_;
    std::weak_ptr<ScrollView> lastScroll_;
    std::shared_ptr<std::vector<int>> requests_ = std::make_shared<std::vector<int>>();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<Scene> makeOpening() { return std::make_unique<Opening>(); }

}  // namespace tb
