/*
 * Opens the SDL_mixer device, lends its channels to sources and tells them when a sound ends. Play
 * records the source in the channels_ table; when a sound runs out, the mixer's callback queues
 * the channel number under finishedLock_, and Pump later empties that queue and updates the
 * sources. Halt is the way to stop one channel on purpose: it keeps the end out of the queue, so
 * no clipEnded follows. mixerOwner leads the callback back to the system that is open.
 */
#include "engine/audio/AudioSystem.h"

#include "base/Exceptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Debug.h"
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The system that has SDL_mixer's one device open: its channel-end
// callback carries no context.
std::atomic<AudioSystem*> mixerOwner{nullptr};

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    slotToken_ = engine_.loop().slot(FrameSlot::Render).Add([this] { Pump(); });
}

AudioSystem::~AudioSystem() {
    engine_.loop().slot(FrameSlot::Render).Remove(slotToken_);
    Close();
}

bool AudioSystem::Open(Options options) {
    // Gives up this system's own claim on the mixer first, so that reopening does not fail the
    // ownership test below.
    Close();
    AudioSystem* expected = nullptr;
    if (!mixerOwner.compare_exchange_strong(expected, this)) {
        throw base::InvalidOperationException("Another audio system has the mixer open");
    }
    options_ = std::move(options);
    // SDL reads the hint when the audio subsystem starts, so it must be set before.
    if (!options_.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options_.driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("Could not start audio: ") + SDL_GetError());
    } else if (Mix_OpenAudio(options_.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogError(std::string("Could not open the mixer: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        ready_ = true;
        // SDL_mixer marks a paused channel with the time of the pause: one paused
        // in the first millisecond of SDL's clock would not be marked at all.
        while (SDL_GetTicks64() == 0) SDL_Delay(1);
        Uint16 format = 0;
        Mix_QuerySpec(&outFrequency_, &format, &outChannels_);
        // Two channels of 16 bits make 2 * 16 / 8 = 4 bytes per frame.
        outBytesPerFrame_ = std::max(1, outChannels_ * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
        // The mixer answers with the number of channels it really has; the table is sized by that,
        // so a channel number below it is a valid index.
        options_.channels = Mix_AllocateChannels(std::max(1, options_.channels));
        channels_ = std::make_unique<Channel[]>(static_cast<std::size_t>(options_.channels));
        // Registered once the table exists, because the callback indexes it.
        Mix_ChannelFinished(&AudioSystem::ChannelFinished);
        return true;
    }
    // Both failures end here and give the claim back, so a later Open can try again.
    mixerOwner.store(nullptr);
    return false;
}

void AudioSystem::Close() {
    if (!ready_) return;
    // Removed first, so that halting everything below queues no ends.
    Mix_ChannelFinished(nullptr);
    for (int i = 0; i < options_.channels; ++i) {
        if (AudioSource* source = channels_[static_cast<std::size_t>(i)].source) source->Forget();
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ready_ = false;
    {
        const std::lock_guard lock(finishedLock_);
        // Old channel numbers must not reach Pump after a reopen. anyFinished_ may stay set; Pump
        // then just finds an empty list.
        finished_.clear();
    }
    // Freed only after the mixer has closed, since CountPlayed writes into these entries from the
    // mixer's thread.
    channels_.reset();
    mixerOwner.store(nullptr);
}

void AudioSystem::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!ready_) return;
    for (int i = 0; i < options_.channels; ++i) {
        // A source holding several channels is told once for each, with the same result. While the
        // mixer is closed only volume_ changes, and later sounds pick it up.
        if (AudioSource* source = channels_[static_cast<std::size_t>(i)].source) source->ApplyVolumes();
    }
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    if (!ready_) return;
    for (int i = 0; i < options_.channels; ++i) {
        if (AudioSource* source = channels_[static_cast<std::size_t>(i)].source) source->ApplyPause();
    }
}

bool AudioSystem::PausedByListener(const AudioSource& source) const { return paused_ && !source.ignoreListenerPause(); }

void AudioSystem::ApplyVolume(int channel, float sourceVolume, bool ignoreListenerVolume) const {
    // A source at 0.5 under a listener at 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
    const float v = sourceVolume * (ignoreListenerVolume ? 1.0f : volume_);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSystem::ApplyPan(int channel, float pan) const {
    if (!ready_ || channel < 0 || channel >= options_.channels) return;
    // The mixer drops a channel's panning when the channel ends, so a new
    // sound on it starts centred; full volume on both sides removes it.
    const auto side = [](float gain) { return static_cast<Uint8>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255.0f)); };
    // The near side's gain goes above 1 and is clamped: pan 0.5 gives 128 on the left and 255 on
    // the right.
    Mix_SetPanning(channel, side(1.0f - pan), side(1.0f + pan));
}

// At 44100 Hz and 4 bytes per frame, 352800 bytes are 2 seconds.
float AudioSystem::SecondsOf(std::uint32_t bytes) const {
    if (outFrequency_ <= 0) return 0.0f;
    return static_cast<float>(double(bytes) / (double(outFrequency_) * outBytesPerFrame_));
}

double AudioSystem::PlayedSeconds(int channel) const {
    if (!ready_ || channel < 0 || channel >= options_.channels || outFrequency_ <= 0) return 0.0;
    const std::uint64_t bytes = channels_[static_cast<std::size_t>(channel)].bytesPlayed.load();
    return double(bytes) / (double(outFrequency_) * outBytesPerFrame_);
}

int AudioSystem::Play(AudioSource& source, Mix_Chunk& chunk, bool loop, bool oneShot, int priority) {
    if (!ready_) return -1;
    int chosen = -1;
    // Starts at the new sound's own priority and is compared strictly, so an equally important
    // sound keeps its channel.
    int weakest = priority;
    for (int i = 0; i < options_.channels; ++i) {
        const Channel& c = channels_[static_cast<std::size_t>(i)];
        // A channel whose sound has ended but has not been through Pump still has its source, and
        // so does not count as free.
        if (c.source == nullptr && Mix_Playing(i) == 0) {
            chosen = i;
            break;
        }
        // A channel whose sound is less important than this one may be taken.
        if (c.source != nullptr && c.source->priority() > weakest) {
            weakest = c.source->priority();
            // Marks a channel to take while the search for a free one goes on: channel 1 is stored
            // as -3, and -2 - (-3) gives 1 back. A free channel found later overwrites it.
            chosen = -2 - i;
        }
    }
    if (chosen <= -2) {
        const int taken = -2 - chosen;
        // Read before Halt, which clears the entry. The owner then has to lose the number, or it
        // would go on steering the new sound.
        AudioSource* owner = channels_[static_cast<std::size_t>(taken)].source;
        Halt(taken);
        if (owner != nullptr) {
            if (owner->channel_ == taken) owner->channel_ = -1;
            std::erase_if(owner->oneShots_, [taken](const auto& shot) { return shot.channel == taken; });
        }
        chosen = taken;
    }
    if (chosen < 0) return -1;
    Channel& c = channels_[static_cast<std::size_t>(chosen)];
    c.bytesPlayed.store(0);
    // Attached before the start, so the count begins with the first buffer mixed.
    Mix_RegisterEffect(chosen, &AudioSystem::CountPlayed, nullptr, &c);
    if (Mix_PlayChannel(chosen, &chunk, loop ? -1 : 0) < 0) {
        // The effect would otherwise stay on the channel and count for the next sound as well.
        Mix_UnregisterAllEffects(chosen);
        Debug::LogError(std::string("Could not play a sound: ") + Mix_GetError());
        return -1;
    }
    c.source = &source;
    c.oneShot = oneShot;
    return chosen;
}

void AudioSystem::Halt(int channel) {
    if (!ready_ || channel < 0 || channel >= options_.channels) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    // Mix_HaltChannel calls ChannelFinished before it returns, and this flag makes that call leave
    // the queue alone.
    c.halted = true;
    Mix_HaltChannel(channel);  // reports the end at once
    {
        // Drops an end queued just before the halt, which Pump would otherwise report to the
        // channel's next source. The lock is not held across Mix_HaltChannel, because
        // ChannelFinished takes it from inside the mixer.
        const std::lock_guard lock(finishedLock_);
        std::erase(finished_, channel);
    }
    c.source = nullptr;
    c.halted = false;
}

void AudioSystem::Release(AudioSource& source) {
    if (!ready_) return;
    // Searches the table by source, which finds one-shots as well as the main clip.
    for (int i = 0; i < options_.channels; ++i) {
        if (channels_[static_cast<std::size_t>(i)].source == &source) Halt(i);
    }
}

void AudioSystem::Pump() {
    if (!anyFinished_.load(std::memory_order_acquire)) return;
    std::vector<int> ended;
    {
        const std::lock_guard lock(finishedLock_);
        // Taken out in one step so that the handlers run without the lock: a clipEnded handler may
        // start or stop sounds, and Halt locks the same mutex.
        ended.swap(finished_);
        anyFinished_.store(false, std::memory_order_relaxed);
    }
    for (const int channel : ended) {
        Channel& c = channels_[static_cast<std::size_t>(channel)];
        AudioSource* source = c.source;
        const bool oneShot = c.oneShot;
        c.source = nullptr;
        // The channel was given up in the meantime, so there is nobody to tell.
        if (source == nullptr) continue;
        if (oneShot) {
            std::erase_if(source->oneShots_, [channel](const auto& shot) { return shot.channel == channel; });
        } else if (source->channel_ == channel) {
            // Reset before the event, so a handler sees the source as stopped and can call Play at
            // once.
            source->channel_ = -1;
            source->paused_ = false;
            source->clipEnded_(*source);
        }
    }
}

void AudioSystem::ReportMissing(std::string_view name) {
    if (reported_.insert(std::string(name)).second) Debug::LogError("Sound not found: " + std::string(name));
}

void AudioSystem::ChannelFinished(int channel) {
    AudioSystem* system = mixerOwner.load();
    if (system == nullptr || channel < 0 || channel >= system->options_.channels) return;
    // Tested before locking; the end is one that Halt is causing itself.
    if (system->channels_[static_cast<std::size_t>(channel)].halted) return;
    const std::lock_guard lock(system->finishedLock_);
    system->finished_.push_back(channel);
    // Set after the entry is queued, while the lock is still held; Pump reads the flag first and
    // locks only when it is set.
    system->anyFinished_.store(true, std::memory_order_release);
}

// Called by the mixer with the size of each buffer it has mixed for the channel. The counter is
// atomic because PlayedSeconds reads it from outside the mixer's thread.
void AudioSystem::CountPlayed(int, void*, int length, void* user) {
    static_cast<Channel*>(user)->bytesPlayed.fetch_add(static_cast<std::uint64_t>(std::max(length, 0)));
}

}  // namespace engine
