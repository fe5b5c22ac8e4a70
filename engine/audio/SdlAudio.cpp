// The SDL_mixer backend. Channels 1 to 31 are mixer channels 1 to 31 (the
// mixer's channel 0 is left unused so the numbers match the game's plan).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Console.h"

namespace tb {

namespace {

// Each load hands out a new id, an index into sounds_, while the decoded chunk is shared per file
// and counted in refs. An id is never used again after its release, so an old id finds a dead
// entry and not another sound.
class SdlAudio : public Audio {
public:
    SdlAudio(std::string root, bool ownsSubsystem) : root_(std::move(root)), ownsSubsystem_(ownsSubsystem) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels)) {
            // The rate of the device as opened, which may differ from the one asked for. At 44100
            // Hz, 2 channels and 16 bits it is 44100 * 2 * 2 / 1000 = 176.4 bytes per ms.
            bytesPerMs_ = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8) / 1000.0;
        }
        // Puts the mixer in step with vol_, which starts at 1 for every channel.
        for (int ch = 0; ch <= kChannels; ++ch) Mix_Volume(ch, MIX_MAX_VOLUME);
    }

    ~SdlAudio() override {
        // The order matters: channels stop before their chunks are freed, and chunks are freed
        // while the mixer is still open.
        Mix_HaltChannel(-1);
        for (auto& [file, d] : decoded_)
            if (d.chunk) Mix_FreeChunk(d.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SoundId load(const std::string& file) override {
        // Decoded once and shared between loads of the same file, on purpose,
        // instead of streaming: the game's sounds are short, and decoding
        // once beats streaming on load time (a scene's second create decodes
        // nothing).
        Decoded& d = decoded_[file];
        // A failed load is held too, with a null chunk, so further loads of that file neither
        // retry nor report again until the last id is released.
        if (d.refs == 0) {
            d.chunk = Mix_LoadWAV((root_ + file).c_str());
            if (!d.chunk) Console::diag("sound " + file + " cannot be loaded (" + Mix_GetError() + "); it stays silent");
        }
        ++d.refs;
        sounds_.push_back(Sound{file, true});
        return static_cast<SoundId>(sounds_.size());
    }

    void release(SoundId id) override {
        Sound* s = sound(id);
        if (!s) return;
        // A live id holds one reference, so the entry is there and the lookup adds nothing.
        Decoded& d = decoded_[s->file];
        // Stop every channel still playing it before it can be freed.
        for (int ch = 1; ch <= kChannels; ++ch) {
            if (chan_[ch] == id) {
                if (Mix_Playing(ch)) Mix_HaltChannel(ch);
                chan_[ch] = 0;
            }
        }
        if (--d.refs <= 0) {
            if (d.chunk) {
                // With the last reference gone the chunk is about to be freed, so no channel may
                // still read it, channel 0 included. Mix_GetChunk may return a stale pointer for
                // an idle channel, hence the Mix_Playing test first.
                for (int ch = 0; ch <= kChannels; ++ch)
                    if (Mix_Playing(ch) && Mix_GetChunk(ch) == d.chunk) Mix_HaltChannel(ch);
                Mix_FreeChunk(d.chunk);
            }
            decoded_.erase(s->file);
        }
        s->live = false;
    }

    double lengthMs(SoundId id) const override {
        const Sound* s = sound(id);
        if (!s || bytesPerMs_ <= 0) return 0;
        auto it = decoded_.find(s->file);
        if (it == decoded_.end() || !it->second.chunk) return 0;
        // The mixer converts a chunk to the device format on load, so its byte count divides
        // straight into time: 88200 bytes at 176.4 per ms last 500 ms.
        return it->second.chunk->alen / bytesPerMs_;
    }

    void setVolume(int channel, double v) override {
        if (!valid(channel)) return;
        vol_[channel] = std::clamp(v, 0.0, 1.0);
        // Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64.
        Mix_Volume(channel, static_cast<int>(std::lround(vol_[channel] * MIX_MAX_VOLUME)));
    }

    double volume(int channel) const override { return valid(channel) ? vol_[channel] : 0; }

    void play(SoundId id, int channel, int loops, double fadeInMs) override {
        if (!valid(channel)) return;
        // A busy channel: the new sound cuts the old one.
        if (Mix_Playing(channel)) Mix_HaltChannel(channel);
        // Cleared before the early returns, so an unknown id, a silent sound or a failed start
        // leaves the channel with no sound to name.
        chan_[channel] = 0;
        const Sound* s = sound(id);
        if (!s) return;
        Mix_Chunk* c = decoded_[s->file].chunk;
        if (!c) return;  // silent sound
        int loopsArg = loops < 0 ? -1 : loops;
        int r = fadeInMs > 0 ? Mix_FadeInChannel(channel, c, loopsArg, static_cast<int>(std::lround(fadeInMs)))
                             : Mix_PlayChannel(channel, c, loopsArg);
        if (r < 0) {
            Console::diag("sound " + s->file + " cannot play: " + Mix_GetError());
            return;
        }
        chan_[channel] = id;
    }

    void stop(int channel) override {
        if (!valid(channel)) return;
        Mix_HaltChannel(channel);
        chan_[channel] = 0;
    }

    bool isActive(int channel) const override { return valid(channel) && Mix_Playing(channel) != 0; }

    // Nothing to do, since the mixer itself knows when a channel has ended.
    void update(double) override {}

    std::string playing(int channel) const override {
        // chan_ keeps its id after a sound runs out by itself, so the mixer is asked first.
        if (!isActive(channel)) return "";
        const Sound* s = sound(chan_[channel]);
        return s ? s->file : std::string();
    }

private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        int refs = 0;
    };
    struct Sound {
        std::string file;
        bool live = false;
    };
    static bool valid(int ch) { return ch >= 1 && ch <= kChannels; }
    Sound* sound(SoundId id) {
        if (id < 1 || static_cast<std::size_t>(id) > sounds_.size()) return nullptr;
        Sound& s = sounds_[id - 1];
        return s.live ? &s : nullptr;
    }
    const Sound* sound(SoundId id) const { return const_cast<SdlAudio*>(this)->sound(id); }

    std::string root_;
    bool ownsSubsystem_;
    double bytesPerMs_ = 0;
    std::vector<Sound> sounds_;  // index = id - 1
    std::map<std::string, Decoded> decoded_;
    SoundId chan_[kChannels + 1] = {};
    double vol_[kChannels + 1] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

}  // namespace

std::unique_ptr<Audio> makeSdlAudio(const std::string& assetsRoot) {
    bool owns = false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Console::diag(std::string("no audio: ") + SDL_GetError());
            return nullptr;
        }
        // The backend shuts the audio subsystem down only when it was started here; otherwise it
        // belongs to whoever started it.
        owns = true;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Console::diag(std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The extra one is the unused channel 0. This must come before the constructor, which sets the
    // volume of channels 0 to 31.
    Mix_AllocateChannels(Audio::kChannels + 1);
    return std::make_unique<SdlAudio>(assetsRoot, owns);
}

}  // namespace tb
