/*
 * Holds no state: each function asks the current engine for its audio system again, so the values
 * follow whichever engine is current.
 */
#include "game/frame/sound/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"

namespace DravEngine::Sound::AudioListener {
namespace {

engine::AudioSystem& Listener() { return engine::Engine::Current().audio(); }

}  // namespace

float volume() { return Listener().volume(); }

void SetVolume(float volume) { Listener().SetVolume(volume); }

bool pause() { return Listener().paused(); }

void SetPause(bool pause) { Listener().SetPaused(pause); }

}  // namespace DravEngine::Sound::AudioListener
