/*
 * Plays one main clip plus one-shots by asking the audio system for mixer channels and keeping
 * their numbers. Setters for volume, pan and the listener flags push the new value to the channels
 * held, while pitch and loop wait for the next start. Mixer work goes through System(), which
 * gives null while the mixer is closed, so playing then does nothing. The audio system writes back
 * into channel_, paused_ and oneShots_ when a channel ends, is taken by another sound or the mixer
 * closes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() {
    if (AudioSystem* system = System()) system->Release(*this);
}

void AudioSource::BindServices(Engine& engine) { system_ = &engine.audio(); }

// Needs BindServices to have run, since system_ is read without a null test.
AudioSystem* AudioSource::System() const { return system_->ready() ? system_ : nullptr; }

void AudioSource::SetClip(AudioClip* clip) {
    Stop();
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void AudioSource::SetPanStereo(float pan) {
    panStereo_ = std::clamp(pan, -1.0f, 1.0f);
    ApplyPan();
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.1f, 3.0f); }

void AudioSource::ApplyPan() const {
    AudioSystem* system = System();
    if (system == nullptr) return;
    if (channel_ >= 0) system->ApplyPan(channel_, panStereo_);
    for (const OneShot& shot : oneShots_) system->ApplyPan(shot.channel, panStereo_);
}

// The audio system reads this while the sound plays, so a change also decides whether its channel
// can be taken later.
void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    ignoreListenerPause_ = ignore;
    ApplyPause();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume_ = ignore;
    ApplyVolumes();
}

void AudioSource::Play() {
    if (channel_ >= 0 && paused_) {
        UnPause();
        return;
    }
    // Also clears a paused_ set while nothing was playing, which would otherwise start the new
    // sound paused.
    Stop();
    AudioClip* clip = clip_.get();
    AudioSystem* system = System();
    if (clip == nullptr || system == nullptr || !isActiveAndEnabled()) return;
    // Kept apart from pitch_, which may change while the sound plays; time() needs the rate really
    // used.
    playRate_ = pitch_;
    channel_ = system->Play(*this, clip->ChunkAt(playRate_), loop_, false, priority_);
    // A channel can still carry the volume of its last sound, so the source's own is set after
    // each start. With no channel found, channel_ is -1 and is skipped.
    ApplyVolumes();
    ApplyPause();
    ApplyPan();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    AudioSystem* system = System();
    if (clip == nullptr || system == nullptr || !isActiveAndEnabled()) return;
    const int channel = system->Play(*this, clip->ChunkAt(pitch_), false, true, priority_);
    if (channel < 0) return;
    oneShots_.push_back({channel, std::max(volumeScale, 0.0f)});
    ApplyVolumes();
    // A one-shot started while the source is paused waits for UnPause too.
    ApplyPause();
    ApplyPan();
}

void AudioSource::Pause() {
    paused_ = true;
    ApplyPause();
}

void AudioSource::UnPause() {
    paused_ = false;
    ApplyPause();
}

void AudioSource::Stop() {
    AudioSystem* system = System();
    if (system != nullptr && channel_ >= 0) system->Halt(channel_);
    channel_ = -1;
    paused_ = false;
}

float AudioSource::time() const {
    const AudioClip* clip = clip_.get();
    const AudioSystem* system = System();
    if (system == nullptr || channel_ < 0 || clip == nullptr || clip->length() <= 0.0f) return 0.0f;
    // Output seconds times the rate give clip seconds: 3 s played at rate 2 are 6 s, which in a 4
    // s clip reads as 2 when looped and 4 when not.
    const double played = system->PlayedSeconds(channel_) * playRate_;
    return static_cast<float>(loop_ ? std::fmod(played, double{clip->length()})
                                    : std::min(played, double{clip->length()}));
}

void AudioSource::OnDisable() {
    Stop();
    // Stop leaves the one-shots running, so they are halted here by their own channels.
    if (AudioSystem* system = System()) {
        for (const OneShot& shot : oneShots_) system->Halt(shot.channel);
    }
    oneShots_.clear();
}

void AudioSource::ApplyVolumes() const {
    const AudioSystem* system = System();
    if (system == nullptr) return;
    if (channel_ >= 0) system->ApplyVolume(channel_, volume_, ignoreListenerVolume_);
    for (const OneShot& shot : oneShots_)
        system->ApplyVolume(shot.channel, volume_ * shot.scale, ignoreListenerVolume_);
}

void AudioSource::ApplyPause() const {
    const AudioSystem* system = System();
    if (system == nullptr) return;
    const bool listenerPause = system->PausedByListener(*this);
    auto apply = [](int channel, bool pause) {
        if (pause) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    };
    if (channel_ >= 0) apply(channel_, paused_ || listenerPause);
    for (const OneShot& shot : oneShots_) apply(shot.channel, paused_ || listenerPause);
}

// Called by the closing audio system, which halts the channels itself; only the numbers are
// dropped here.
void AudioSource::Forget() {
    channel_ = -1;
    paused_ = false;
    oneShots_.clear();
}

}  // namespace engine
