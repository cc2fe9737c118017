#pragma once
// The running engine's listener (its audio system) as the sound manager
// sees it: one volume that scales every source not ignoring it, and one
// pause; at full volume and not paused until set, mixer open or not.

namespace DravEngine::Sound::AudioListener {

float volume();
// Clamped to 0..1.
void SetVolume(float volume);
bool pause();
void SetPause(bool pause);

}  // namespace DravEngine::Sound::AudioListener
