// Sound: lengths read from wav and mp3 headers, the headless backend's
// channels on the engine clock, and one real SDL_mixer run on SDL's dummy
// audio driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Least significant byte first, as RIFF wants, whatever the byte order of the machine running the
// test.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Takes exactly four characters and no terminator, so t must hold at least four.
void putTag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// A 16-bit PCM wav of ms milliseconds of a quiet tone. extraChunk puts an
// odd-sized chunk before the data (it must be skipped with its pad byte);
// dataSizeOverride writes a data size other than the real one.
Bytes wav(int rate, int channels, int ms, bool extraChunk = false, std::int64_t dataSizeOverride = -1) {
    // Whole frames only: 22050 Hz for 250 ms gives 5512, not 5512.5, so the file is a hair shorter
    // than ms says. The length checks allow for it.
    int frames = rate * ms / 1000;
    std::uint32_t dataSize = frames * channels * 2;
    Bytes b;
    putTag(b, "RIFF");
    put32(b, 0);  // patched below
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<std::uint16_t>(channels));
    put32(b, rate);
    put32(b, rate * channels * 2);
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    if (extraChunk) {
        putTag(b, "LIST");
        // The size says 3 while 4 bytes follow, since RIFF pads chunks to an even length without
        // counting the pad. A reader that steps by the bare size lands on the pad byte and misses
        // the "data" tag.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad
    }
    putTag(b, "data");
    // The override is 64 bits wide so that -1 can mean "none" while 0xFFFFFFFF still passes as a
    // real value.
    put32(b, dataSizeOverride >= 0 ? static_cast<std::uint32_t>(dataSizeOverride) : dataSize);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.05))));
    // The RIFF size leaves out its own tag and size field, 8 bytes, and is known only once
    // everything else is written.
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
    return b;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz: 417 bytes each, 1152
// samples. id3 puts an ID3v2 tag of that many bytes in front; info writes
// an "Info" header in the first frame with the given frame count.
Bytes mp3(int frames, int id3 = 0, int info = -1, bool junkBetween = false, int delay = -1, int padding = 0) {
    Bytes b;
    if (id3 > 0) {
        b.insert(b.end(), {'I', 'D', '3', 4, 0, 0});
        // An ID3v2 size keeps 7 bits in each byte, high bits first: 200 is written as 0, 0, 1, 72
        // (128 + 72). Read as a plain 32-bit number it would come out as 328.
        b.push_back(static_cast<unsigned char>((id3 >> 21) & 0x7F));
        b.push_back(static_cast<unsigned char>((id3 >> 14) & 0x7F));
        b.push_back(static_cast<unsigned char>((id3 >> 7) & 0x7F));
        b.push_back(static_cast<unsigned char>(id3 & 0x7F));
        // Tag content that looks like a frame header must not be counted.
        Bytes body(id3, 0);
        if (id3 >= 4) {
            body[0] = 0xFF;
            body[1] = 0xFB;
            body[2] = 0x90;
        }
        b.insert(b.end(), body.begin(), body.end());
    }
    // The Info header sits in an extra frame of its own, so mp3(3, 0, 20) writes four frames while
    // the header claims 20. The wanted length then shows whether the header was believed or the
    // frames were counted.
    for (int f = 0; f < frames + (info >= 0 ? 1 : 0); ++f) {
        std::size_t start = b.size();
        b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x00});  // stereo
        b.resize(start + 417, 0);
        if (f == 0 && info >= 0) {
            // The Info tag comes after the 4 header bytes and the 32 bytes of side information of
            // an MPEG-1 stereo frame. A mono header above would need another offset.
            std::size_t t = start + 4 + 32;
            const char* tag = "Info";
            std::copy(tag, tag + 4, b.begin() + t);
            // The flags and the count are big-endian, unlike the wav fields: this is the low byte
            // of the flags at t + 4, and the count follows in the next four bytes.
            b[t + 7] = 1;  // frame count present
            b[t + 8] = static_cast<unsigned char>(info >> 24);
            b[t + 9] = static_cast<unsigned char>(info >> 16);
            b[t + 10] = static_cast<unsigned char>(info >> 8);
            b[t + 11] = static_cast<unsigned char>(info);
            if (delay >= 0) {
                // A LAME tag: the encoder's delay and padding, 12 bits each.
                const char* lame = "LAME3.100";
                std::copy(lame, lame + 9, b.begin() + t + 12);
                // Two 12-bit numbers share three bytes. A delay of 576 (0x240) and a padding of
                // 1728 (0x6C0) become 24, 06, C0 in hex. The LAME part starts right after the
                // frame count because no other optional field is flagged.
                b[t + 12 + 21] = static_cast<unsigned char>(delay >> 4);
                b[t + 12 + 22] = static_cast<unsigned char>(((delay & 0x0F) << 4) | (padding >> 8));
                b[t + 12 + 23] = static_cast<unsigned char>(padding & 0xFF);
            }
        }
        // Three stray bytes after the second frame: the next header is not where the frame size
        // says, so a reader has to search for it.
        if (junkBetween && f == 1) b.insert(b.end(), {0x12, 0x34, 0x56});
    }
    return b;
}

// A temporary folder that lives as long as the object. root() ends in a slash, so relative names
// are simply appended to it.
class Folder {
public:
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "tb-audio-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable data() of a local string.
        root_ = mkdtemp(tmpl.data());
        root_ += "/";
        fs::create_directories(root_ + "audio");
    }
    ~Folder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::string& root() const { return root_; }
    std::string write(const std::string& rel, const Bytes& b) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the path is returned.
        std::ofstream(root_ + rel, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return root_ + rel;
    }

private:
    std::string root_;
};

TEST(SoundLength, WavAndMp3Headers) {
    Folder f;
    // One frame lasts about 26.12 ms, so ten last about 261 ms.
    const double mp3Frame = 1152 * 1000.0 / 44100;
    struct Case {
        const char* name;
        Bytes file;
        double wantMs;  // < 0: unknown
    };
    // The LAME case works out as 20 * 1152 = 23040 samples, less 576 + 1728 = 2304, leaving 20736
    // or about 470.2 ms. Without the trimming it would be about 522.4 ms, far outside the
    // tolerance.
    const Case cases[] = {
        {"wav mono 44.1k", wav(44100, 1, 500), 500},
        {"wav stereo 22.05k", wav(22050, 2, 250), 250},
        {"wav with an odd chunk before the data", wav(8000, 1, 1000, true), 1000},
        {"wav whose data size runs past the end", wav(8000, 1, 400, false, 0xFFFFFFFF), 400},
        {"mp3 plain frames", mp3(10), 10 * mp3Frame},
        {"mp3 after an ID3v2 tag", mp3(10, 200), 10 * mp3Frame},
        {"mp3 with an Info frame count", mp3(3, 0, 20), 20 * mp3Frame},
        {"mp3 with a LAME tag: delay and padding left out", mp3(3, 0, 20, false, 576, 1728),
         (20 * 1152 - 576 - 1728) * 1000.0 / 44100},
        {"mp3 with junk between frames", mp3(6, 0, -1, true), 6 * mp3Frame},
        {"not a sound", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, -1},
        {"empty file", Bytes{}, -1},
        {"RIFF that is not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, -1},
    };
    for (const Case& c : cases) {
        // The cases overwrite one file whose extension says nothing, so the format has to be told
        // from the content, and a length remembered by path would be wrong for the next case.
        std::string path = f.write("audio/x.bin", c.file);
        double got = tb::measureSoundMs(path);
        if (c.wantMs < 0)
            EXPECT_LT(got, 0) << c.name;
        else
            EXPECT_NEAR(got, c.wantMs, 0.5) << c.name;
    }
    EXPECT_LT(tb::measureSoundMs(f.root() + "audio/none.mp3"), 0);
}

class NullAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.write("audio/half.wav", wav(8000, 1, 500));
        f.write("audio/beep.mp3", mp3(10));
    }
    // Must stay declared before the audio object, which is built from its root; members are built
    // in the order of declaration.
    Folder f;
    tb::NullAudio a{f.root()};
};

TEST_F(NullAudioTest, ChannelActiveUntilTheSoundRanOut) {
    tb::SoundId s = a.load("audio/half.wav");
    EXPECT_NEAR(a.lengthMs(s), 500, 0.5);
    struct Case {
        int loops;
        double at;
        bool active;
    };
    // Played at 1000 ms each time.
    const Case cases[] = {{0, 1000, true},   {0, 1499, true},  {0, 1500, false}, {2, 2499, true},
                          {2, 2500, false},  {-1, 1500, true}, {-1, 1e7, true}};
    // loops counts the repeats after the first run: 2 means three runs of 500 ms, from 1000 to
    // 2500. The end itself is already inactive, and -1 runs on without end. update() takes an
    // absolute time, so each case sets the clock back to 1000.
    for (const Case& c : cases) {
        a.update(1000);
        a.play(s, 3, c.loops, 0);
        a.update(c.at);
        EXPECT_EQ(a.isActive(3), c.active) << "loops " << c.loops << " at " << c.at;
        EXPECT_EQ(a.playing(3), c.active ? "audio/half.wav" : "");
        a.stop(3);
        EXPECT_FALSE(a.isActive(3));
    }
    // The length comes from the mp3's frames too.
    EXPECT_NEAR(a.lengthMs(a.load("audio/beep.mp3")), 10 * 1152 * 1000.0 / 44100, 0.5);
}

TEST_F(NullAudioTest, BusyChannelIsCutAndOtherChannelsRunOn) {
    tb::SoundId s = a.load("audio/half.wav"), b = a.load("audio/beep.mp3");
    a.update(0);
    a.play(s, 4, -1, 0);
    a.play(b, 5, 0, 0);
    a.play(b, 4, 0, 0);  // cuts the loop
    EXPECT_EQ(a.playing(4), "audio/beep.mp3");
    // The beep lasts about 261 ms, so both channels are done by 300. Had the endless loop survived
    // on channel 4, it would still be active.
    a.update(300);
    EXPECT_FALSE(a.isActive(4));
    EXPECT_FALSE(a.isActive(5));
    // Channel numbers out of range play nothing. The endless loop rules out that the sound had
    // merely run out.
    for (int bad : {0, 32, -1}) {
        a.play(s, bad, -1, 0);
        EXPECT_FALSE(a.isActive(bad));
    }
}

TEST_F(NullAudioTest, ReleaseStopsItsChannelsAndRecordsEveryCall) {
    tb::SoundId s = a.load("audio/half.wav");
    tb::SoundId other = a.load("audio/beep.mp3");
    a.update(100);
    a.setVolume(1, 0.7);
    a.play(s, 1, -1, 500);
    a.play(s, 6, 0, 0);
    a.play(other, 7, -1, 0);
    a.release(s);
    EXPECT_FALSE(a.isActive(1));
    EXPECT_FALSE(a.isActive(6));
    EXPECT_TRUE(a.isActive(7));
    EXPECT_EQ(a.playing(1), "");
    EXPECT_EQ(a.lengthMs(s), 0);
    a.play(s, 1, 0, 0);  // a released sound plays nothing
    EXPECT_FALSE(a.isActive(1));
    a.release(s);  // twice: harmless

    // The log keeps the order of the calls: two loads, the volume, three plays, the release.
    // update() leaves no entry, or the indices below would shift.
    ASSERT_GE(a.calls.size(), 7u);
    const tb::AudioCall& vol = a.calls[2];
    EXPECT_EQ(vol.op, "volume");
    EXPECT_EQ(vol.channel, 1);
    EXPECT_DOUBLE_EQ(vol.volume, 0.7);
    const tb::AudioCall& play = a.calls[3];
    EXPECT_EQ(play.op, "play");
    EXPECT_EQ(play.file, "audio/half.wav");
    EXPECT_EQ(play.loops, -1);
    EXPECT_DOUBLE_EQ(play.fadeMs, 500);
    // A play entry carries the volume its channel had at that moment, along with the clock time
    // from the last update().
    EXPECT_DOUBLE_EQ(play.volume, 0.7);
    EXPECT_DOUBLE_EQ(play.atMs, 100);
    EXPECT_EQ(a.calls[6].op, "release");
    EXPECT_EQ(a.calls[6].file, "audio/half.wav");

    // Volumes are clamped to 0 to 1, not refused.
    a.setVolume(2, 3);
    EXPECT_DOUBLE_EQ(a.volume(2), 1);
    a.setVolume(2, -1);
    EXPECT_DOUBLE_EQ(a.volume(2), 0);
}

TEST_F(NullAudioTest, LoadsOfOneFileShareOneDecode) {
    tb::SoundId first = a.load("audio/half.wav");
    tb::SoundId second = a.load("audio/half.wav");  // the scene's second create
    EXPECT_EQ(a.decodes, 1);
    // Each load gets its own id even though the decode is shared. That is how a release can stop
    // one holder's channels and leave the other's alone.
    EXPECT_NE(first, second);
    a.update(0);
    a.play(second, 2, -1, 0);
    a.release(first);  // the other holder keeps its sound and its channel
    EXPECT_TRUE(a.isActive(2));
    EXPECT_NEAR(a.lengthMs(second), 500, 0.5);
    a.release(second);
    EXPECT_FALSE(a.isActive(2));
    a.load("audio/half.wav");
    EXPECT_EQ(a.decodes, 2);  // all released: decoded afresh
}

TEST_F(NullAudioTest, MissingFileIsASilentSoundWithOneLine) {
    a.defaultLengthMs = 800;
    testing::internal::CaptureStderr();
    tb::SoundId s = a.load("audio/missing.mp3");
    tb::SoundId again = a.load("audio/missing.mp3");
    std::string err = testing::internal::GetCapturedStderr();
    // A missing file still gives a usable id, not 0, and the second load of it adds no second line
    // to stderr.
    EXPECT_NE(s, 0);
    EXPECT_NE(again, 0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("audio/missing.mp3"), std::string::npos);
    EXPECT_DOUBLE_EQ(a.lengthMs(s), 800);
    // Unmeasurable but present: the default length as well.
    f.write("audio/odd.mp3", Bytes{1, 2, 3});
    EXPECT_DOUBLE_EQ(a.lengthMs(a.load("audio/odd.mp3")), 800);
}

// SDL_mixer on the dummy driver (set by ctest; set here too for direct runs).
TEST(SdlAudio, MixerChannelsOnTheDummyDriver) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Folder f;
    f.write("audio/tone.wav", wav(22050, 1, 2000));
    f.write("audio/frames.mp3", mp3(40));
    auto a = tb::makeSdlAudio(f.root());
    if (!a) GTEST_SKIP() << "SDL_mixer could not open even the dummy audio driver";
    testing::internal::CaptureStderr();
    tb::SoundId s = a->load("audio/tone.wav");
    tb::SoundId shared = a->load("audio/tone.wav");
    tb::SoundId missing = a->load("audio/none.mp3");
    std::string err = testing::internal::GetCapturedStderr();
    // Three loads, but only the missing file may print a line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NEAR(a->lengthMs(s), 2000, 20);
    EXPECT_NEAR(a->lengthMs(shared), 2000, 20);
    // Here a missing file has length 0; the headless backend gives its default length instead.
    EXPECT_EQ(a->lengthMs(missing), 0);
    // The mixer's decode and the header walk agree on an mp3's length.
    tb::SoundId m = a->load("audio/frames.mp3");
    // 40 frames are about 1045 ms. The tolerance of 30 ms is a little more than one frame, so the
    // decoder may differ by one frame at the most.
    EXPECT_NEAR(a->lengthMs(m), tb::measureSoundMs(f.root() + "audio/frames.mp3"), 30);
    EXPECT_GT(a->lengthMs(m), 1000);
    a->release(m);

    a->setVolume(5, 0.5);
    EXPECT_DOUBLE_EQ(a->volume(5), 0.5);
    a->play(s, 5, 0, 0);
    // This backend runs in real time, so the tone is 2 s long to be still sounding when it is
    // checked.
    EXPECT_TRUE(a->isActive(5));
    EXPECT_EQ(a->playing(5), "audio/tone.wav");
    a->stop(5);
    EXPECT_FALSE(a->isActive(5));

    a->play(s, 1, -1, 300);  // fade-in, forever
    // The second id of the same file gets its own channel, to show that releasing the first leaves
    // it playing.
    a->play(shared, 30, -1, 0);
    EXPECT_TRUE(a->isActive(1));
    a->release(s);  // stops its own channel; the shared decode plays on
    EXPECT_FALSE(a->isActive(1));
    EXPECT_TRUE(a->isActive(30));
    a->release(shared);
    EXPECT_FALSE(a->isActive(30));

    a->play(missing, 2, 0, 0);  // silent
    EXPECT_FALSE(a->isActive(2));
    a->release(missing);
}

}  // namespace
