#pragma once
// The mixer (SDL_mixer) and the listener: global volume and pause. Headless
// runs open it on SDL's dummy driver, which mixes in real time without a
// sound card, so tests exercise the real mixer.
//
// The mixer tells on its own thread when a channel ends; the notifications
// are handed to the sources on the main thread, once a frame in the render
// slot (or by Pump).
//
// One audio system runs at a time; sources find it as they play.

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

    AudioSystem(Engine& engine, Options options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* TryCurrent() noexcept;
    // False when the mixer could not be opened (logged): everything plays as nothing.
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
    std::set<std::string, std::less<>> reported_;
    base::EventToken slotToken_;
};

}  // namespace engine
