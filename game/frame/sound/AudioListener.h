#pragma once
// The engine's global listener as the sound manager sees it: one volume
// that scales every source not ignoring it, and one pause. Without a
// running mixer the listener is at full volume and not paused.

namespace DravEngine::Sound::AudioListener {

float volume();
// Clamped to 0..1.
void SetVolume(float volume);
bool pause();
void SetPause(bool pause);

}  // namespace DravEngine::Sound::AudioListener
