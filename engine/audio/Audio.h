#pragma once
// Sound: numbered channels 1 to 31 with a volume each. A decoded sound is
// shared between loads of the same file (so a scene's second create decodes
// nothing). The game's sounds are short, so decoding once beats streaming on
// load time; that is why there is no streaming here.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tb {

using SoundId = int;  // 0 = no sound

struct AudioCall {
    std::string op;  // "load", "release", "play", "stop", "volume"
    std::string file;
    int channel = 0;
    int loops = 0;  // play: 0 once, -1 forever
    double fadeMs = 0;
    double volume = 1;
    double atMs = 0;
};

class Audio {
public:
    static constexpr int kChannels = 31;
    virtual ~Audio() = default;
    // Path relative to the assets root ("audio/isi.mp3"). A file that will
    // not load becomes a silent sound (with one stderr line); never 0.
    virtual SoundId load(const std::string& file) = 0;
    // Stops every channel still playing it, then frees it.
    virtual void release(SoundId id) = 0;
    virtual double lengthMs(SoundId id) const = 0;
    virtual void setVolume(int channel, double v) = 0;
    virtual double volume(int channel) const = 0;
    // loops: 0 once, -1 forever. What a busy channel does: the new sound
    // cuts the old one.
    virtual void play(SoundId id, int channel, int loops, double fadeInMs) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isActive(int channel) const = 0;
    // Called once a frame with the engine time.
    virtual void update(double nowMs) = 0;
    // The file a channel plays ("" when idle).
    virtual std::string playing(int channel) const = 0;
};

// Headless backend: records every call, and counts a channel as active until
// the sound's length has run out on the virtual clock (forever for a loop).
// Lengths come from the file's header (wav and mp3) when it can be read.
class NullAudio : public Audio {
public:
    explicit NullAudio(std::string assetsRoot = "");
    SoundId load(const std::string& file) override;
    void release(SoundId id) override;
    double lengthMs(SoundId id) const override;
    void setVolume(int channel, double v) override;
    double volume(int channel) const override;
    void play(SoundId id, int channel, int loops, double fadeInMs) override;
    void stop(int channel) override;
    bool isActive(int channel) const override;
    void update(double nowMs) override;
    std::string playing(int channel) const override;

    std::vector<AudioCall> calls;
    // Length used when the file cannot be measured.
    double defaultLengthMs = 1000;
    // Files decoded so far (a load of a file already held decodes nothing).
    int decodes = 0;

private:
    // Each load gets its own id; loads of one file share one decoded sound.
    struct Decoded { double len = 0; int refs = 0; };
    struct Sound { std::string file; bool live = false; };
    struct Chan { SoundId id = 0; double until = 0; bool loop = false; double vol = 1; };
    void record(const std::string& op, const std::string& file, int channel, int loops = 0, double fadeMs = 0,
                double volume = 1);
    const Sound* sound(SoundId id) const;
    std::string root_;
    std::vector<Sound> sounds_;  // index = id - 1
    std::map<std::string, Decoded> decoded_;
    Chan ch_[kChannels + 1];
    double now_ = 0;
};

// SDL_mixer backend; null when no audio device can be opened.
std::unique_ptr<Audio> makeSdlAudio(const std::string& assetsRoot);

// Measure a wav or mp3 file's length in ms; < 0 when unknown.
double measureSoundMs(const std::string& path);

}  // namespace tb
