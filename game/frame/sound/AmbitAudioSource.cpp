/*
 * Forwards the playback calls to one engine audio source and keeps no playback state of its own.
 * Each call fetches the source from the reference again and tests it, so once it is gone, reads
 * give 0 or false and changes do nothing.
 */
#include "game/frame/sound/AmbitAudioSource.h"

namespace DravEngine::Sound {

float AmbitAudioSource::volume() const {
    const engine::AudioSource* source = _audioSource.get();
    return source != nullptr ? source->volume() : 0.0f;
}

void AmbitAudioSource::SetVolume(float volume) {
    if (engine::AudioSource* source = _audioSource.get()) source->SetVolume(volume);
}

bool AmbitAudioSource::isPlaying() const {
    const engine::AudioSource* source = _audioSource.get();
    return source != nullptr && source->isPlaying();
}

float AmbitAudioSource::time() const {
    const engine::AudioSource* source = _audioSource.get();
    return source != nullptr ? source->time() : 0.0f;
}

float AmbitAudioSource::clipLength() const {
    const engine::AudioSource* source = _audioSource.get();
    // The clip can be missing even when the source is there. The length is then 0, so a caller
    // that waits while the time is below the length does not wait on it.
    const engine::AudioClip* clip = source != nullptr ? source->clip() : nullptr;
    return clip != nullptr ? clip->length() : 0.0f;
}

void AmbitAudioSource::SetIgnoreListenerPause(bool ignore) {
    if (engine::AudioSource* source = _audioSource.get()) source->SetIgnoreListenerPause(ignore);
}

void AmbitAudioSource::SetIgnoreListenerVolume(bool ignore) {
    if (engine::AudioSource* source = _audioSource.get()) source->SetIgnoreListenerVolume(ignore);
}

void AmbitAudioSource::Stop() {
    if (engine::AudioSource* source = _audioSource.get()) source->Stop();
}

void AmbitAudioSource::Pause() {
    if (engine::AudioSource* source = _audioSource.get()) source->Pause();
}

void AmbitAudioSource::Play() {
    if (engine::AudioSource* source = _audioSource.get()) source->Play();
}

}  // namespace DravEngine::Sound
