// A downloaded icon's bytes, as the portal server may send them: the header
// measure, then the check a download passes before the file is stored. What
// passes is a picture of no more pixels than the cap.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/Http.h"
#include "fuzz/fuzz_support.h"

using namespace tb;

namespace {

// The cap the app-portal list gives its icon downloads.
constexpr long long kMaxPixels = 1024LL * 1024LL;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    long long w = -1, h = -1;
    const bool measured = imageHeaderSize(bytes, w, h);
    if (measured) fuzz::require(w >= 0 && h >= 0, "a header measured a negative size");

    const std::string problem = pictureProblem(bytes, kMaxPixels);
    fuzz::require(problem.empty() || problem == "too large" || problem == "not an image",
                  "an unknown reason: " + problem);
    if (!problem.empty()) return 0;

    // What passed is a picture within the cap.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    fuzz::require(s != nullptr, "a picture that passed does not decode");
    const long long pixels = static_cast<long long>(s->w) * s->h;
    SDL_FreeSurface(s);
    fuzz::require(pixels <= kMaxPixels, "a picture that passed holds more pixels than the cap");
    return 0;
}
