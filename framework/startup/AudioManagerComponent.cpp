/*
 * Forwards music and effect requests to two separate audio sources, so an effect does not replace
 * the music's clip. The component publishes itself through AudioManager when the start-up driver
 * runs its routine.
 */
#include "framework/startup/AudioManagerComponent.h"

namespace Quellix::Ambit {

std::string AudioSourceComponent::ClipName() const {
    const engine::AudioClip* const clip = _Source->clip();
    return clip != nullptr ? clip->name() : std::string();
}

engine::Routine AudioManagerComponent::InitialiseComponent() {
    AudioManager::SetManager(this);
    co_return;
}

void AudioManagerComponent::PlayMusic(engine::AudioClip* clip, bool isLooping, float volumeScale) {
    // The settings are in place before Play, so the track starts with its own loop flag and
    // volume.
    _BackgroundMusicSource->SetLooping(isLooping);
    _BackgroundMusicSource->SetVolume(volumeScale);
    _BackgroundMusicSource->SetClip(clip);
    _BackgroundMusicSource->Play();
}

void AudioManagerComponent::PlayEffect(engine::AudioClip* clip, float volumeScale) {
    _EffectSource->PlayOnce(clip, volumeScale);
}

void AudioManagerComponent::StopMusic() { _BackgroundMusicSource->Stop(); }

}  // namespace Quellix::Ambit
