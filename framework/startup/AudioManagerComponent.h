/*
 * Wraps engine audio sources in components and makes one manager reachable from anywhere.
 * AudioManagerComponent drives two AudioSourceComponents, and each of those forwards to its engine
 * source; AudioManager holds the reference that InitialiseComponent sets, so callers get the
 * manager only after the start-up driver has reached it.
 */
#pragma once
// The framework's minimal audio: a music source and an effect source, set up
// as one of the start-up driver's components.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "framework/ambit/QuellixBehaviour.h"
#include "framework/startup/GameManagerComponent.h"

#include <string>

namespace Quellix::Ambit {

// A thin face over one engine audio source.
class AudioSourceComponent : public QuellixBehaviour {
public:
    // Must be set before use: the methods below go straight to it without a check.
    engine::Ref<engine::AudioSource> _Source;

    float Volume() const { return _Source->volume(); }
    bool IsLooping() const { return _Source->loop(); }
    std::string ClipName() const;
    bool IsPlaying() const { return _Source->isPlaying(); }
    void SetLooping(bool looping) { _Source->SetLoop(looping); }
    void SetVolume(float volume) { _Source->SetVolume(volume); }
    void SetClip(engine::AudioClip* clip) { _Source->SetClip(clip); }
    void Play() { _Source->Play(); }
    void Stop() { _Source->Stop(); }
    void Pause() { _Source->Pause(); }
    void Unpause() { _Source->UnPause(); }
    // Takes its clip as an argument, so SetClip is not needed first.
    void PlayOnce(engine::AudioClip* clip, float volumeScale) { _Source->PlayOneShot(clip, volumeScale); }
};

class AudioManagerComponent : public QuellixBehaviour, public IGameManagerInitialisationComponent {
public:
    engine::Ref<AudioSourceComponent> _BackgroundMusicSource;
    // Separate from the music source, whose clip, loop flag and volume PlayMusic overwrites.
    engine::Ref<AudioSourceComponent> _EffectSource;

    engine::Routine InitialiseComponent() override;
    void PlayMusic(engine::AudioClip* clip, bool isLooping, float volumeScale);
    void PlayEffect(engine::AudioClip* clip, float volumeScale);
    void StopMusic();
};

class AudioManager {
public:
    static void SetManager(AudioManagerComponent* manager) { manager_ = manager; }
    static AudioManagerComponent* Manager() { return manager_.get(); }

private:
    // Inline static, so the header alone defines the single instance shared by the program.
    static inline engine::Ref<AudioManagerComponent> manager_;
};

}  // namespace Quellix::Ambit
