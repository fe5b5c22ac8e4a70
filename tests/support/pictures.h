#pragma once
// Small pictures in the formats a downloaded icon may come in, made here so
// that a test needs no asset: the four the game keeps, and others that
// SDL_image would decode too if it were asked to guess.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/system/Files.h"
#include "tests/support/local_server.h"

namespace tb::testsupport {

inline std::string byteString(std::initializer_list<int> v) {
    std::string s;
    for (int c : v) s += static_cast<char>(c);
    return s;
}

inline std::string le16Bytes(unsigned v) { return byteString({int(v & 0xff), int((v >> 8) & 0xff)}); }
inline std::string le32Bytes(std::uint32_t v) { return le16Bytes(v & 0xffff) + le16Bytes(v >> 16); }
inline std::string be32Bytes(std::uint32_t v) {
    return byteString({int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)});
}

// What SDL writes for a surface of one colour, through a file of its own.
template <class Save>
std::string savedBytes(int w, int h, Save save) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 90));
    std::string t = (std::filesystem::temp_directory_path() / "tb-pic-XXXXXX").string();
    int fd = mkstemp(t.data());
    close(fd);
    save(s, t.c_str());
    SDL_FreeSurface(s);
    std::string bytes = readTextFile(t).value_or("");
    std::filesystem::remove(t);
    return bytes;
}

inline std::string jpegBytes(int w, int h) {
    return savedBytes(w, h, [](SDL_Surface* s, const char* f) { IMG_SaveJPG(s, f, 90); });
}
inline std::string bmpBytes(int w, int h) {
    return savedBytes(w, h, [](SDL_Surface* s, const char* f) { SDL_SaveBMP(s, f); });
}

// A BMP with the old 12-byte core header, 24 bits a pixel.
inline std::string coreBmpBytes(int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    std::string px;
    for (int y = 0; y < h; ++y) px += std::string(w * 3, '\x7f') + std::string(row - w * 3, '\0');
    return "BM" + le32Bytes(26 + px.size()) + le32Bytes(0) + le32Bytes(26) + le32Bytes(12) + le16Bytes(w) +
           le16Bytes(h) + le16Bytes(1) + le16Bytes(24) + px;
}

// A GIF of four colours in stripes. The LZW data starts afresh every two
// pixels so that its codes stay three bits wide.
inline std::string gifBytes(int w, int h, int screenW = -1, int screenH = -1) {
    std::string bits;
    std::uint32_t acc = 0;
    int n = 0;
    auto code = [&](unsigned c) {
        acc |= c << n;
        n += 3;
        while (n >= 8) {
            bits += static_cast<char>(acc & 0xff);
            acc >>= 8;
            n -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0) code(4);  // clear
        code(static_cast<unsigned>((i % w) % 4));
    }
    code(5);  // end
    if (n > 0) bits += static_cast<char>(acc & 0xff);
    std::string blocks;
    for (std::size_t i = 0; i < bits.size(); i += 255) {
        std::string part = bits.substr(i, 255);
        blocks += static_cast<char>(part.size()) + part;
    }
    if (screenW < 0) screenW = w;
    if (screenH < 0) screenH = h;
    return "GIF89a" + le16Bytes(screenW) + le16Bytes(screenH) + byteString({0x81, 0, 0}) +
           byteString({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}) +  // the colour table
           byteString({0x21, 0xf9, 4, 0, 0, 0, 0, 0}) +                // a control block
           byteString({0x2c, 0, 0, 0, 0}) + le16Bytes(w) + le16Bytes(h) + byteString({0}) +
           byteString({2}) + blocks + byteString({0, 0x3b});
}

// Formats that say nothing of their size until decoded, or say it in a
// header the game does not read.
inline std::string svgBytes(int w, int h) {
    const std::string ws = std::to_string(w), hs = std::to_string(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + "\" height=\"" + hs + "\"><rect width=\"" +
           ws + "\" height=\"" + hs + "\" fill=\"red\"/></svg>";
}
inline std::string qoiBytes(int w, int h) {
    std::string ops;
    for (int left = w * h; left > 0; left -= 62) ops += static_cast<char>(0xc0 | ((left > 62 ? 62 : left) - 1));
    return "qoif" + be32Bytes(w) + be32Bytes(h) + byteString({4, 0}) + byteString({0xfe, 200, 40, 90}) + ops +
           byteString({0, 0, 0, 0, 0, 0, 0, 1});
}
inline std::string pnmBytes(int w, int h) {
    return "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n" + std::string(w * h * 3, '\x50');
}
inline std::string tgaBytes(int w, int h) {
    return byteString({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + le16Bytes(w) + le16Bytes(h) + byteString({24, 0}) +
           std::string(w * h * 3, '\x30');
}
inline std::string xpmBytes(int w, int h) {
    std::string s = "/* XPM */\nstatic char *icon[] = {\n\"" + std::to_string(w) + " " + std::to_string(h) +
                    " 1 1\",\n\". c #ff0000\",\n";
    for (int y = 0; y < h; ++y) s += "\"" + std::string(w, '.') + "\",\n";
    return s + "};\n";
}

}  // namespace tb::testsupport
