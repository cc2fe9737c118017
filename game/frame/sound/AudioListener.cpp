#include "game/frame/sound/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace DravEngine::Sound::AudioListener {

float volume() {
    const engine::AudioSystem* system = engine::AudioSystem::TryCurrent();
    return system != nullptr ? system->volume() : 1.0f;
}

void SetVolume(float volume) {
    if (engine::AudioSystem* system = engine::AudioSystem::TryCurrent()) system->SetVolume(volume);
}

bool pause() {
    const engine::AudioSystem* system = engine::AudioSystem::TryCurrent();
    return system != nullptr && system->paused();
}

void SetPause(bool pause) {
    if (engine::AudioSystem* system = engine::AudioSystem::TryCurrent()) system->SetPaused(pause);
}

}  // namespace DravEngine::Sound::AudioListener
