// Every file that the game's code names, and every row of the generator's
// inventory, exists in the generated assets folder and decodes, at the
// proportions it is drawn at.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "assets/asset_files.h"
#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "quiz/QuizPageData.h"
#include "shell/SharedState.h"
#include "shell/Settings.h"
#include "shell/scene_list.h"
#include "tests/support/headless_game.h"

namespace tb::assettest {
namespace {

namespace fs = std::filesystem;

// Checks the folder of generated assets directly, with no engine. CodeNamesTest builds on it and
// adds a running game.
class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    void SetUp() override {
        // Paths are made by plain joining, as in dir_ + "fonts/Porkys.ttf", so the folder name has
        // to end in a slash.
        dir_ = assetsDir();
        ASSERT_FALSE(dir_.empty()) << "TB_ASSETS is not set";
        ASSERT_TRUE(fs::is_directory(dir_)) << dir_;
    }
    std::string dir_;
};

// ---- the inventory -------------------------------------------------------

TEST_F(AssetsTest, EveryInventoryRowIsMadeAndDecodesAtItsSize) {
    std::string err;
    auto rows = inventory(err);
    ASSERT_TRUE(err.empty()) << err;
    // An inventory read as empty would let the loop below pass without checking anything.
    ASSERT_GT(rows.size(), 300u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path());
        std::string p = dir_ + r.path();
        ASSERT_TRUE(fs::is_regular_file(p)) << "missing";
        if (r.folder == "images") {
            PngSize s = decodePng(p);
            ASSERT_TRUE(s.ok) << IMG_GetError();
            // one pixel per canvas unit
            EXPECT_EQ(s.w, r.w);
            EXPECT_EQ(s.h, r.h);
        } else if (r.folder == "sprites") {
            PngSize s = decodePng(p);
            ASSERT_TRUE(s.ok) << IMG_GetError();
            // More than one frame is required of a sheet, which also keeps the divisions by
            // r.frames below away from zero.
            ASSERT_GT(r.frames, 1);
            // frames side by side: equal whole frames of the recorded real size,
            // in proportion to the sheet
            EXPECT_EQ(s.w % r.frames, 0) << s.w;
            // For sprites the row's param holds the real size of one frame as text. A sheet of
            // 800x150 with 4 frames has to match "200x150".
            EXPECT_EQ(std::to_string(s.w / r.frames) + "x" + std::to_string(s.h), r.param);
            // r.w and r.h give one frame as drawn, so the sheet is compared with r.w times the
            // number of frames. With 4 frames of 100x75, a sheet of 800x150 matches 400x75: twice
            // the size, same proportions.
            EXPECT_TRUE(sameAspect(s.w, s.h, double(r.w) * r.frames, r.h)) << s.w << "x" << s.h;
            EXPECT_TRUE(sameAspect(s.w / r.frames, s.h, r.w, r.h)) << "frame " << s.w / r.frames << "x" << s.h;
        } else if (r.folder == "audio") {
            std::string bytes = readAll(p);
            // The file's ending only says which format to expect; soundHeader judges by the bytes,
            // so an mp3 renamed to .wav fails.
            bool wav = r.file.size() > 4 && r.file.substr(r.file.size() - 4) == ".wav";
            EXPECT_EQ(soundHeader(bytes), wav ? SoundKind::Wav : SoundKind::Mp3);
            double ms = measureSoundMs(p);
            // A good header proves little about what follows it, so the measured length has to
            // pass as well.
            EXPECT_GT(ms, 100) << "too short or unreadable";
        }
    }
}

TEST_F(AssetsTest, SoundLengthsFitTheirUse) {
    struct Case {
        const char* file;
        double minMs, maxMs;
    };
    // Music loops are 8 to 20 s; the greeting at most 5 s; cues are short.
    const Case cases[] = {
        {"audio/nabii.mp3", 8000, 20000},     {"audio/isi.mp3", 8000, 20000},       {"audio/credit.mp3", 8000, 20000},
        {"audio/bismillah.mp3", 1000, 5000},  {"audio/vonabi.mp3", 800, 6000},      {"audio/cobalagi.mp3", 500, 4000},
        {"audio/kbenar.mp3", 100, 1500},      {"audio/ksalah.mp3", 100, 1500},      {"audio/soundA.wav", 100, 1500},
        {"audio/soundlampu.wav", 100, 1500},  {"audio/iwe.mp3", 100, 1500},         {"audio/wut.mp3", 100, 1500},
        {"audio/cat.mp3", 200, 2000},         {"audio/berhasil.mp3", 500, 4000},
    };
    // Both limits are inclusive, and EXPECT lets the loop go on, so one run reports every sound
    // that is out of range.
    for (const Case& c : cases) {
        double ms = measureSoundMs(dir_ + c.file);
        EXPECT_GE(ms, c.minMs) << c.file;
        EXPECT_LE(ms, c.maxMs) << c.file;
    }
}

TEST_F(AssetsTest, SoundsStartAndEndInSilence) {
    // A loop that ends where it starts, at silence, repeats without a click;
    // a cue that stops at silence does not pop. Decode each file as the game
    // does and look at its very first and last samples.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Mix_LoadWAV converts a file to the format of the opened device. Opening it with signed
    // 16-bit samples is what allows the chunk's bytes to be read as Sint16 below.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 1, 1024), 0) << Mix_GetError();
    for (const char* f : {"audio/nabii.mp3", "audio/isi.mp3", "audio/credit.mp3", "audio/soundA.wav",
                          "audio/soundlampu.wav", "audio/kbenar.mp3", "audio/berhasil.mp3"}) {
        Mix_Chunk* c = Mix_LoadWAV((dir_ + f).c_str());
        ASSERT_NE(c, nullptr) << f << ": " << Mix_GetError();
        const Sint16* s = reinterpret_cast<const Sint16*>(c->abuf);
        // alen counts bytes and a sample takes two. More than 4410 samples, a tenth of a second at
        // 44100 in mono, also keeps n - 1 - i from wrapping below zero.
        size_t n = c->alen / 2;
        ASSERT_GT(n, 4410u) << f;
        int head = 0, tail = 0;
        for (size_t i = 0; i < 16; ++i) {
            // Widened to int before abs, because -32768 has no positive counterpart in 16 bits.
            // The loudest of the 16 outermost samples at each end counts.
            head = std::max(head, std::abs(static_cast<int>(s[i])));
            tail = std::max(tail, std::abs(static_cast<int>(s[n - 1 - i])));
        }
        // 1200 is under 4% of the 16-bit full scale of 32768, so the ends may be slightly off zero
        // without failing.
        EXPECT_LT(head, 1200) << f << " starts loud";
        EXPECT_LT(tail, 1200) << f << " ends loud";
        Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
}

TEST_F(AssetsTest, FontIsTheBoldRoundedFaceWithItsLicence) {
    std::string font = dir_ + "fonts/Porkys.ttf";
    ASSERT_TRUE(fs::is_regular_file(font));
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* f = TTF_OpenFont(font.c_str(), 40);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    // The name of the file and the name of the face differ: the game opens Porkys.ttf, while the
    // face inside must call itself Andika.
    EXPECT_STREQ(TTF_FontFaceFamilyName(f), "Andika");
    // The style name may be null, and a std::string must not be built from a null pointer.
    std::string style = TTF_FontFaceStyleName(f) ? TTF_FontFaceStyleName(f) : "";
    EXPECT_NE(style.find("Bold"), std::string::npos) << style;
    TTF_CloseFont(f);
    TTF_Quit();
    std::string lic = readAll(dir_ + "fonts/LICENSE-Andika.txt");
    EXPECT_NE(lic.find("SIL OPEN FONT LICENSE"), std::string::npos);
}

// ---- what the code names -------------------------------------------------

struct Named {
    double w = 0, h = 0;        // drawn size in canvas units (sheets: the whole sheet)
    bool sheet = false;
    std::string where;          // the scene that showed it first
};

// Runs the game's scenes in a headless engine and gathers the files they name. Pictures are read
// off the stage by collect() into images_; sounds are read afterwards from the calls that the
// silent audio recorded.
class CodeNamesTest : public AssetsTest {
protected:
    void SetUp() override {
        // Has to come first, since it fills dir_, which the engine is given as its assets folder
        // below.
        AssetsTest::SetUp();
        docs_ = testsupport::makeDocsDir("tb-assets-docs-");
        testsupport::resetGameState();
        e_ = testsupport::makeQuietEngine(testsupport::headlessOptions(docs_.string(), dir_.c_str()));
        registerAllScenes(e_->scenes);
        // The app-portal screen asks its web service for the list: keep that
        // on this machine (nothing listens on port 9, so it fails at once).
        Settings st = defaultSettings();
        st.portalBase = "http://127.0.0.1:9/";
        setSettings(st);
    }
    void TearDown() override {
        // Settings outlive the fixture, so the defaults are put back; otherwise a later test would
        // still have the dead portal address.
        setSettings(defaultSettings());
        // The engine goes before its documents folder, so the folder is not removed under a
        // running game.
        e_.reset();
        std::error_code ec;
        fs::remove_all(docs_, ec);
    }
    // The state a game start leaves behind.
    void gameStart() { testsupport::setGameStart(testsupport::pagesInOrder()); }
    // Notes every picture on the stage at this moment. A file already noted is left alone, so the
    // size and the scene reported for it are those of its first appearance.
    void collect(const std::string& scene) {
        walk(e_->stage.root(), [&](DisplayObject& o) {
            // The kind decides which cast is right: static_cast checks nothing by itself.
            if (o.kind() == DisplayObject::Kind::Image) {
                auto& im = static_cast<ImageObject&>(o);
                // downloaded pictures come by absolute path, not from the assets
                if (!im.file.empty() && im.file[0] != '/' && !images_.count(im.file))
                    images_[im.file] = Named{o.width, o.height, false, scene};
            } else if (o.kind() == DisplayObject::Kind::Sprite) {
                auto& sp = static_cast<SpriteObject&>(o);
                // The file on disk holds all the frames, so the size of the whole sheet is noted
                // rather than the size of the object, which shows one frame.
                if (!sp.sheet.file.empty() && !images_.count(sp.sheet.file))
                    images_[sp.sheet.file] = Named{sp.sheet.sheetW, sp.sheet.sheetH, true, scene};
            }
            return true;
        });
    }
    std::unique_ptr<Engine> e_;
    fs::path docs_;
    std::map<std::string, Named> images_;
};

TEST_F(CodeNamesTest, EveryFileAShownSceneNamesExistsAndDecodesInProportion) {
    auto names = e_->scenes.registeredNames();
    if (names.empty()) GTEST_SKIP() << "no scene registered yet";
    for (const auto& name : names) {
        // Set anew for every scene, so that what one scene did to the game state does not decide
        // what the next one shows.
        gameStart();
        e_->scenes.load(name);
        e_->scenes.gotoScene(name);
        collect(name);
        // what the scene builds later in its timeline
        for (int i = 0; i < 4; ++i) {
            // Four steps of 700 ms cover the first 2.8 seconds of a scene. Collecting after each
            // step also catches a picture that is gone again by the end.
            e_->advance(700);
            collect(name);
        }
        e_->scenes.dropRemoved();
    }
    // With no pictures gathered the loop below would check nothing and still pass.
    EXPECT_FALSE(images_.empty());

    std::string err;
    auto rows = inventory(err);
    ASSERT_TRUE(err.empty()) << err;
    std::set<std::string> listed;
    for (const Row& r : rows) listed.insert(r.path());

    for (const auto& [file, n] : images_) {
        SCOPED_TRACE(file + " (shown by " + n.where + ")");
        // Two separate demands: the generator must know of the file, and the file must be there. A
        // stray file on disk that no inventory row lists fails here.
        EXPECT_TRUE(listed.count(file)) << "not in the inventory";
        PngSize s = decodePng(dir_ + file);
        ASSERT_TRUE(s.ok) << "missing or undecodable: " << IMG_GetError();
        // An object without a drawn size has no proportions to compare, so for it decoding is
        // enough.
        if (n.w > 0 && n.h > 0) {
            // Only proportions count here: a picture of 400x200 drawn at 200x100 is fine, while
            // one drawn at 200x150 is stretched and fails.
            EXPECT_TRUE(sameAspect(s.w, s.h, n.w, n.h)) << s.w << "x" << s.h << " drawn " << n.w << "x" << n.h;
        }
    }

    // The sounds can be read back only from NullAudio, which keeps its calls, so any other audio
    // behind the engine ends the test here.
    auto* null = dynamic_cast<NullAudio*>(e_->audio.get());
    ASSERT_NE(null, nullptr);
    std::set<std::string> sounds;
    // Loads are counted rather than plays, so a sound that a scene prepares but has not played yet
    // is checked too. The set drops repeats.
    for (const AudioCall& c : null->calls)
        if (c.op == "load") sounds.insert(c.file);
    EXPECT_FALSE(sounds.empty());
    std::cerr << "checked " << images_.size() << " images and " << sounds.size() << " sounds named by "
              << names.size() << " scenes\n";
    for (const auto& f : sounds) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(listed.count(f)) << "not in the inventory";
        std::string bytes = readAll(dir_ + f);
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        bool wav = f.size() > 4 && f.substr(f.size() - 4) == ".wav";
        EXPECT_EQ(soundHeader(bytes), wav ? SoundKind::Wav : SoundKind::Mp3);
    }
}

// ---- the letter strips of the quiz pages ---------------------------------

// The opaque runs along one row of a picture: [from, to) pairs.
std::vector<std::pair<int, int>> opaqueRuns(SDL_Surface* s, int y) {
    std::vector<std::pair<int, int>> runs;
    // pitch is the length of a row in bytes and may include padding, hence pitch / 4 rather than
    // the width. This needs a surface of 4 bytes per pixel.
    const Uint32* px = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
    int start = -1;
    // Goes one step past the last column. There a stays 0, which closes a run that reaches the
    // right edge; without it such a box would be lost.
    for (int x = 0; x <= s->w; ++x) {
        Uint8 r, g, b, a = 0;
        if (x < s->w) SDL_GetRGBA(px[x], s->format, &r, &g, &b, &a);
        // More than half opaque counts as box, so a faint shadow neither widens a run nor joins
        // two boxes.
        bool on = a > 128;
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
            // The end is exclusive: opaque columns 2 to 17 give {2, 18}, so the width is simply 18
            // - 2 = 16.
            runs.push_back({start, x});
            start = -1;
        }
    }
    return runs;
}

struct Px {
    Uint8 r = 0, g = 0, b = 0, a = 0;
};

// Does no range check of its own, so x and y have to lie inside the surface. Like opaqueRuns it
// expects 4 bytes per pixel.
Px pixel(SDL_Surface* s, int x, int y) {
    Px p;
    const Uint32* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
    SDL_GetRGBA(row[x], s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

// The blue of a box's border; the box is filled white, its shadow is a
// faint navy.
bool borderBlue(Px p) { return p.a > 200 && p.b > 180 && p.r < 120; }

// What keeps the letter boxes of a strip picture from being drawn whole:
// whatever reaches the picture's outermost pixels is cut off there, and each
// box (an opaque run along the middle row) shows its border at both ends of
// that row and at the top and bottom of its own middle column. Empty when
// every box is whole. The surface is ARGB8888.
std::vector<std::string> stripFaults(SDL_Surface* s) {
    std::vector<std::string> faults;
    // A walk along one side of the picture: the start, the step for each pixel and the number of
    // pixels.
    struct Edge {
        const char* name;
        int x, y, dx, dy, n;
    };
    const Edge edges[] = {
        {"left", 0, 0, 0, 1, s->h},
        {"right", s->w - 1, 0, 0, 1, s->h},
        {"top", 0, 0, 1, 0, s->w},
        {"bottom", 0, s->h - 1, 1, 0, s->w},
    };
    for (const Edge& e : edges) {
        for (int i = 0; i < e.n; ++i) {
            int x = e.x + i * e.dx, y = e.y + i * e.dy;
            // Any trace of colour counts here, not just more than half opaque, so a faint shadow
            // that touches the edge is a fault too.
            if (pixel(s, x, y).a > 0) {
                faults.push_back(std::string("drawn up to the ") + e.name + " edge at " + std::to_string(x) + ", " +
                                 std::to_string(y));
                // One report for each side is enough; a box cut along its whole height would
                // otherwise give a line for every pixel.
                break;
            }
        }
    }
    // The border must show within this many pixels of a box's end (the
    // outermost pixel may be a blend with the empty space beside it).
    constexpr int kReach = 3;
    // Walks inward from a box's end. The coordinates are checked at each step, since a very small
    // box near an edge could lead the walk out of the picture.
    auto borderFrom = [&](int x, int y, int dx, int dy) {
        for (int k = 0; k < kReach; ++k, x += dx, y += dy)
            if (x >= 0 && y >= 0 && x < s->w && y < s->h && borderBlue(pixel(s, x, y))) return true;
        return false;
    };
    // Has no range check; the two loops that use it test for the picture's edge first.
    auto opaqueAt = [&](int x, int y) { return pixel(s, x, y).a > 128; };
    // Boxes are looked for on this row alone, so one that does not cross the middle of the picture
    // goes unseen.
    const int mid = s->h / 2;
    auto boxes = opaqueRuns(s, mid);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto [from, to] = boxes[i];
        const std::string box = "box " + std::to_string(i + 1) + " of " + std::to_string(boxes.size());
        const int cx = (from + to) / 2;
        // Both start on the middle row and move outward while the column stays opaque, ending on
        // the box's first and last opaque rows.
        int top = mid, bottom = mid;
        while (top > 0 && opaqueAt(cx, top - 1)) --top;
        while (bottom + 1 < s->h && opaqueAt(cx, bottom + 1)) ++bottom;
        if (!borderFrom(from, mid, 1, 0)) faults.push_back(box + ": no border on its left");
        // to is one past the run, so the last pixel of the box is at to - 1, and the walk goes
        // left from there.
        if (!borderFrom(to - 1, mid, -1, 0)) faults.push_back(box + ": no border on its right");
        if (!borderFrom(cx, top, 0, 1)) faults.push_back(box + ": no border at its top");
        if (!borderFrom(cx, bottom, 0, -1)) faults.push_back(box + ": no border at its bottom");
    }
    return faults;
}

// Joins the faults with "; " for a failure message; no faults give an empty text.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : "; ") + s;
    return out;
}

// Small drawn strips: the check must tell whole boxes from cut ones.
TEST(StripCheck, FindsBoxesThatAreNotDrawnWhole) {
    struct Rect {
        int x, y, w, h;
        bool blue;  // border blue, else the white fill
    };
    // A whole box: a blue 2-pixel border around a white inside.
    auto box = [](int x, int y, int w, int h) {
        // The order matters, as the white is painted over the blue. For box(2, 2, 16, 16) blue
        // fills 2 to 17 and white 4 to 15, which leaves a border two pixels wide.
        return std::vector<Rect>{{x, y, w, h, true}, {x + 2, y + 2, w - 4, h - 4, false}};
    };
    // a is taken by value, so the caller's list is untouched. What is added comes later and so is
    // painted on top.
    auto plus = [](std::vector<Rect> a, const std::vector<Rect>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        std::vector<std::string> want;  // each fault expected, in part
    };
    // The picture is 40 wide. A box at x = -1 keeps one blue column at 0, so only the edge is
    // reported. A box at x = 27 would have its right border at 41 and 42; white reaches column 39,
    // so both the edge and the missing border are reported.
    const Case cases[] = {
        {"two whole boxes", plus(box(2, 2, 16, 16), box(22, 2, 16, 16)), {}},
        {"a box running past the left edge", plus(box(-1, 2, 16, 16), box(22, 2, 16, 16)), {"left edge"}},
        {"a box that lost its right border past the edge", plus(box(2, 2, 16, 16), box(27, 2, 16, 16)),
         {"right edge", "box 2 of 2: no border on its right"}},
        {"a box cut at the top", plus(box(2, -2, 16, 20), box(22, 2, 16, 16)),
         {"top edge", "box 1 of 2: no border at its top"}},
        {"a box with no border at all", plus(box(2, 2, 16, 16), {{24, 4, 12, 12, false}}),
         {"box 2 of 2: no border on its left", "box 2 of 2: no border on its right", "box 2 of 2: no border at its top",
          "box 2 of 2: no border at its bottom"}},
        {"a box whose fill covers its bottom border", plus(box(2, 2, 16, 16), {{4, 4, 12, 14, false}}),
         {"box 1 of 1: no border at its bottom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        for (const Rect& r : c.rects) {
            SDL_Rect rect{r.x, r.y, r.w, r.h};
            // SDL_FillRect clips to the surface and overwrites without blending, so boxes may
            // start outside it and the alpha stays as given. The blue passes borderBlue; the
            // white, with red at 255, does not, though its alpha of 242 is still opaque enough for
            // a run.
            SDL_FillRect(s, &rect, r.blue ? SDL_MapRGBA(s->format, 56, 128, 230, 255) : SDL_MapRGBA(s->format, 255, 255, 255, 242));
        }
        auto faults = stripFaults(s);
        SDL_FreeSurface(s);
        // The count is compared as well as the texts, so a fault that was not expected fails the
        // case.
        EXPECT_EQ(faults.size(), c.want.size()) << joined(faults);
        for (const auto& w : c.want) EXPECT_NE(joined(faults).find(w), std::string::npos) << w << " in: " << joined(faults);
    }
}

TEST_F(AssetsTest, EveryStripBoxIsDrawnWhole) {
    for (const QuizPageData* rec : allQuizRecords()) {
        SCOPED_TRACE(rec->strip.imageFile);
        SDL_Surface* raw = IMG_Load((dir_ + "images/" + rec->strip.imageFile).c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        // The pixel readers above step by 4 bytes per pixel, while a PNG may load in another
        // layout.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        // Boxes that touch would merge into one run and a missing box would leave one too few;
        // both show up as a wrong count.
        EXPECT_EQ(opaqueRuns(s, s->h / 2).size(), rec->answer.size());
        auto faults = stripFaults(s);
        EXPECT_TRUE(faults.empty()) << joined(faults);
        SDL_FreeSurface(s);
    }
}

TEST_F(AssetsTest, EveryStripHasOneBoxUnderEachTileOfItsRecord) {
    for (int page = 4; page <= 28; ++page) {
        const QuizPageData& rec = quizRecord(page);
        SCOPED_TRACE(rec.strip.imageFile);
        SDL_Surface* raw = IMG_Load((dir_ + "images/" + rec.strip.imageFile).c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        // At one pixel per canvas unit, tile positions can be compared with pixel columns
        // directly. With another width every comparison below would be off, so the test stops
        // here.
        ASSERT_EQ(s->w, rec.strip.width);
        // The strip's x is its centre. With x = 512 and a width of 400 the left edge is at 312,
        // and a tile at 392 belongs at column 80 of the picture.
        double left = rec.strip.x - rec.strip.width / 2.0;
        auto boxes = opaqueRuns(s, s->h / 2);
        EXPECT_EQ(boxes.size(), rec.answer.size()) << "one box per letter of " << rec.answer;
        // Bounded by both lists, so a wrong number of boxes, already reported above, does not lead
        // to a read past the end.
        for (size_t i = 0; i < rec.answerTiles.size() && i < boxes.size(); ++i) {
            const AnswerTile& t = rec.answerTiles[i];
            double rel = t.x - left;
            double centre = (boxes[i].first + boxes[i].second) / 2.0;
            EXPECT_NEAR(centre, rel, 6) << t.layerName << " stands off its box";
            EXPECT_LT(t.width, boxes[i].second - boxes[i].first) << t.layerName << " is wider than its box";
        }
        // A single box has no distance to a neighbour, and the division by boxes.size() - 1 would
        // be by zero.
        if (boxes.size() >= 2) {
            // The mean distance between neighbouring centres. With centres at 80, 250 and 420 the
            // sums of the ends are 160 and 840, and (840 - 160) / 2 / 2 = 170.
            double pitch = ((boxes.back().first + boxes.back().second) - (boxes[0].first + boxes[0].second)) / 2.0 /
                           (boxes.size() - 1);
            EXPECT_NEAR(pitch, 170, 4) << "boxes 170 apart";
        }
        SDL_FreeSurface(s);
    }
}

// ---- the header reader itself --------------------------------------------

TEST(SoundHeader, TellsRealHeadersFromBrokenOnes) {
    // The length of 16 is given because the text contains zero bytes, at which a plain literal
    // would end. The "data" tag lands at byte 36.
    std::string wav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(20, '\0') + "data" + std::string(8, '\0');
    std::string mp3{"\xFF\xFB\x90\x64", 4};
    // The last size byte says that 2 bytes follow the 10-byte tag header. They are "xx", so the
    // mp3 frame starts at byte 12 and the reader has to skip exactly that far.
    std::string id3 = std::string("ID3\x04\0\0\0\0\0\x02", 10) + "xx" + mp3;
    struct Case {
        const char* what;
        std::string bytes;
        SoundKind want;
    };
    // The broken ones begin convincingly: the cut wav still has its first 20 bytes but no "data",
    // and the last tag claims 127 * 128 + 127 = 16383 bytes while nothing follows its header.
    const Case cases[] = {
        {"wav", wav, SoundKind::Wav},
        {"mp3 frame", mp3 + std::string(100, '\0'), SoundKind::Mp3},
        {"mp3 behind an ID3 tag", id3 + std::string(100, '\0'), SoundKind::Mp3},
        {"empty", "", SoundKind::None},
        {"text", "hello, this is not a sound file at all......................", SoundKind::None},
        {"truncated wav", wav.substr(0, 20), SoundKind::None},
        {"bad bitrate", std::string("\xFF\xFB\xF0\x64", 4) + std::string(100, '\0'), SoundKind::None},
        {"ID3 tag pointing past the end", std::string("ID3\x04\0\0\0\0\x7F\x7F", 10), SoundKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(soundHeader(c.bytes), c.want) << c.what;
}

}  // namespace
}  // namespace tb::assettest
