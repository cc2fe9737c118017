#pragma once
// The mixer (SDL_mixer) and the listener: global volume and pause.
//
// The engine owns it (Engine::audio()) with the mixer closed: sounds load
// and play as nothing until a driver is opened. The window opens the
// system's sound device; tests open SDL's dummy driver, which mixes in real
// time without a sound card, so they exercise the real mixer.
//
// The mixer tells on its own thread when a channel ends; the notifications
// are handed to the sources on the main thread, once a frame in the render
// slot (or by Pump). SDL_mixer has one device per process: one system has
// it open at a time.

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"

namespace engine {

class AudioSource;
class Engine;

class AudioSystem {
public:
    struct Options {
        // SDL's audio driver; "dummy" for headless runs, empty for the system's.
        std::string driver = "dummy";
        int frequency = 44100;
        int channels = 32;
    };

    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the mixer on the options' driver, closing the one open first;
    // false when it cannot be opened (logged): everything plays as nothing.
    bool Open(Options options);
    // Stops every sound and closes the mixer.
    void Close();
    // Whether the mixer is open.
    bool ready() const { return ready_; }
    // Channels of the mixer's 16-bit frames, as the device opened it.
    int outputChannels() const { return outChannels_; }

    // The listener.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // Hands the ended channels to their sources.
    void Pump();

    float SecondsOf(std::uint32_t bytes) const;
    // A missing sound, reported once per name.
    void ReportMissing(std::string_view name);

private:
    friend class AudioSource;

    struct Channel {
        AudioSource* source = nullptr;
        bool oneShot = false;
        // Halted on purpose: its end is no notification.
        bool halted = false;
        std::atomic<std::uint64_t> bytesPlayed{0};
    };

    // A free channel for `source` at `priority`, taking one from a less
    // important sound when all are busy; -1 when none.
    int Play(AudioSource& source, Mix_Chunk& chunk, bool loop, bool oneShot, int priority);
    void Halt(int channel);
    void Release(AudioSource& source);
    void ApplyVolume(int channel, float sourceVolume, bool ignoreListenerVolume) const;
    void ApplyPan(int channel, float pan) const;
    bool PausedByListener(const AudioSource& source) const;
    double PlayedSeconds(int channel) const;

    static void ChannelFinished(int channel);
    static void CountPlayed(int channel, void* stream, int length, void* user);

    Engine& engine_;
    Options options_;
    bool ready_ = false;
    int outFrequency_ = 0;
    int outChannels_ = 2;
    int outBytesPerFrame_ = 4;
    float volume_ = 1.0f;
    bool paused_ = false;
    std::unique_ptr<Channel[]> channels_;
    std::mutex finishedLock_;
    std::vector<int> finished_;
    // Set with an entry of finished_: a frame without ended channels takes no lock.
    std::atomic<bool> anyFinished_{false};
    std::set<std::string, std::less<>> reported_;
    base::EventToken slotToken_;
};

}  // namespace engine
