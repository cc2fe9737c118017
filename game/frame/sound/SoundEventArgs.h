#pragma once
// A request for one sound's state (SoundController::ChangeSoundState).

#include <functional>

#include "game/frame/events/BaseEventArgs.h"
#include "game/frame/sound/SoundIDs.h"

namespace DravEngine::Sound {

class SoundEventArgs : public Events::BaseEventArgs {
public:
    SoundIDs id = SoundIDs::none;
    SoundState newState = SoundState::current;
    // Factors of the sound's maximum volume.
    float newVolume = 1.0f;
    bool changeCurrentVolume = false;
    float fadingTime = 0.0f;
    float fadingVolumeTo = 0.0f;
    SoundState stateAfterFading = SoundState::current;
    std::function<void()> onSoundStopCallback;
};

}  // namespace DravEngine::Sound
