#pragma once
// What subsystems 4 and 5 reach of the current match without depending on
// it: the level's sound controller and main-thread queue. The match's level
// controller implements it and binds itself to GameController.

namespace DravEngine::Threading {
class AmbitThreadDispatcher;
}

namespace DravEngine::Sound {
// Defined with the sound service (a scene component).
class SoundController;
}  // namespace DravEngine::Sound

namespace Vornak::Global {

class ILevelContext {
public:
    virtual ~ILevelContext() = default;
    // Either may be none.
    virtual DravEngine::Sound::SoundController* GetSoundController() = 0;
    virtual DravEngine::Threading::AmbitThreadDispatcher* GetThreadDispatcher() = 0;
};

}  // namespace Vornak::Global
