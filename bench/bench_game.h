#pragma once
// The game in this process for the benchmarks: one engine at a time, the
// real scenes, the real start-up, and a child who knows every answer.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/render/Renderer.h"

namespace tb::bench {

std::string assetsRoot();

class Game {
public:
    // headless: null sound and null renderer, virtual clock. software: draw
    // with the software renderer at 1024 x 768 instead. window: a real
    // window on SDL's current video driver, real clock.
    enum class Mode { Headless, Software, Window };
    explicit Game(Mode mode = Mode::Headless, bool start = true);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return *e_; }
    const std::string& current() const { return e_->scenes.current(); }
    // Frames of virtual time, drawn or not.
    void run(double ms, bool render);
    // Frames until the scene is on screen (at most limitMs); false if not.
    bool runUntil(const std::string& scene, double limitMs, bool render);
    bool runUntilQuizPage(double limitMs, bool render);
    void tap(double x, double y) { e_->input.tap(x, y); }

    // Launch to the menu, to the first quiz page, to the credits.
    bool toMenu(bool render = false);
    bool toQuizPage(bool render = false);
    bool toCredits(bool render = false);
    // Spell the name of the quiz page on screen; the next scene follows.
    bool solvePage(bool render = false);
    // Launch, menu, play, all 25 pages, the success screen, the score.
    bool winGame(bool render);

private:
    std::unique_ptr<Engine> e_;
    std::string docs_;
};

int quizPageOf(const std::string& scene);

// The same textures in the same order as the engine's renderer draws the
// stage, with plain SDL calls on a software renderer of its own.
class Baseline {
public:
    Baseline(int w, int h);
    ~Baseline();
    struct Op {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        Uint8 alpha;
    };
    // What the stage shows now, as draw calls (decodes what is new).
    std::vector<Op> capture(Stage& stage);
    void draw(const std::vector<Op>& ops);

private:
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    const Tex& image(const std::string& file);
    const Tex& text(const std::string& s, int px);
    void walk(DisplayObject& o, const double m[6], double alpha, std::vector<Op>& out);
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* r_ = nullptr;
    std::string root_;
    std::unordered_map<std::string, Tex> images_, texts_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace tb::bench
