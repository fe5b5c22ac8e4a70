// tembara: the game binary. Window mode by default; --headless plays on the
// virtual clock, driven by commands on stdin or from --script FILE. A window
// run given --script plays the same commands on the real clock.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/app/Driver.h"
#include "engine/app/Engine.h"
#include "engine/app/Trace.h"
#include "shell/main.h"
#include "shell/scene_list.h"

#ifndef TB_DEFAULT_ASSETS
#define TB_DEFAULT_ASSETS "assets/"
#endif

int main(int argc, char** argv) {
    tb::trace::mark("main");
    tb::CommandLine cl = tb::parseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        std::cerr << "tembara: " << cl.error << "\n"
                  << "usage: tembara [--headless] [--script FILE] [--docs DIR] [--epoch SECONDS] [--assets DIR]"
                     " [--window WxH] [--fullscreen]\n";
        return 2;
    }
    tb::EngineOptions opt;
    opt.headless = cl.headless;
    opt.assetsRoot = cl.assets.empty() ? std::string(TB_DEFAULT_ASSETS) : cl.assets;
    if (!opt.assetsRoot.empty() && opt.assetsRoot.back() != '/') opt.assetsRoot += '/';
    opt.docsDir = cl.docs;
    opt.epochSeconds = cl.epoch;
    opt.windowW = cl.windowW;
    opt.windowH = cl.windowH;
    opt.fullscreen = cl.fullscreen;

    tb::Engine e(opt);
    tb::trace::mark("engine made");
    tb::registerAllScenes(e.scenes);
    tb::startGame(e);
    tb::trace::mark("game started");
    // A window with --script plays the script on the real clock (testing aid).
    if (!cl.headless && cl.script.empty()) return e.runWindow();
    if (!cl.script.empty()) {
        std::ifstream in(cl.script);
        if (!in) {
            std::cerr << "tembara: cannot read script " << cl.script << "\n";
            return 2;
        }
        return tb::runDriver(e, in, tb::stateFields);
    }
    return tb::runDriver(e, std::cin, tb::stateFields);
}
