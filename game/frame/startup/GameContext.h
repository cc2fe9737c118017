#pragma once
// The game's application root, on the first scene's root object with the
// start-up steps below it. Its start runs the framework's start, then every
// step by ascending priority (equal priorities in list order), each to its
// end before the next, then requests the starter scene: "Game" once the
// first launch was reported, else "GameSP". A step that fails is logged
// with its name and the start goes on with the next.

#include "engine/object/Ref.h"
#include "framework/app/ApplicationContext.h"
#include "game/frame/startup/GameInitialization.h"

#include <string>
#include <vector>

namespace Vornak {

class GameContext : public Quellix::ApplicationContext {
public:
    static constexpr const char* kStepFailedText = "The start-up step '{0}' failed: {1}";

    std::string _appLaunchStarterSceneName = "Game";
    std::string _firstLaunchStarterSceneName = "GameSP";

    bool IsInitialized() const { return isInitialized_; }
    // The steps in list order; when none were given, the steps among the
    // children (hierarchy order) are taken at creation.
    const std::vector<engine::Ref<GameInitialization>>& GameInitializations() const { return _GameInitializations; }
    void SetGameInitializations(std::vector<engine::Ref<GameInitialization>> steps) {
        _GameInitializations = std::move(steps);
    }

    void LoadStarterScene();

protected:
    void OnCreated() override;
    engine::Routine StartSequence() override;

private:
    engine::Routine RunInitializations();

    std::vector<engine::Ref<GameInitialization>> _GameInitializations;
    bool isInitialized_ = false;
};

}  // namespace Vornak
