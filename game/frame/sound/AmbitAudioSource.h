#pragma once
// A sound played by an engine audio source of the scene. Play continues a
// paused source; the clip length is that of its clip (0 without one). A
// source destroyed with its scene plays nothing and reads as silent.

#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "game/frame/sound/IAudioSource.h"

namespace DravEngine::Sound {

class AmbitAudioSource final : public IAudioSource {
public:
    explicit AmbitAudioSource(engine::Ref<engine::AudioSource> audioSource) : _audioSource(std::move(audioSource)) {}

    float volume() const override;
    void SetVolume(float volume) override;
    bool isPlaying() const override;
    float time() const override;
    float clipLength() const override;
    void SetIgnoreListenerPause(bool ignore) override;
    void SetIgnoreListenerVolume(bool ignore) override;
    void Stop() override;
    void Pause() override;
    void Play() override;
    void Update() override {}
    void Dispose() override {}

private:
    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace DravEngine::Sound
