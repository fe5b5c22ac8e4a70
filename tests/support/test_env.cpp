// Every test binary starts with the paths of this build in its environment
// (unless the caller set them), and SDL on its dummy drivers.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("TB_ASSETS", TB_TEST_ASSETS, 0);
        setenv("TB_BINARY", TB_TEST_BINARY, 0);
        setenv("TB_SOURCE", TB_TEST_SOURCE, 0);
    }
};

const TestEnvironment environment;

}  // namespace
