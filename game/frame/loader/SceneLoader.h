#pragma once
// The component of the "Loader" scene that finishes a scene switch: after a
// frame and the minimum loading time it loads the GUI scene (when asked) and
// the target scene additively, makes the target active, publishes
// OnScenesLoaded, and one frame later OnPostScenesLoaded, then removes its
// own object. The "Loader" scene stays loaded, empty, until the next switch.
// When it goes, the launch is reported once (AppLaunchReport).

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace DravEngine::Loader {

class SceneLoader : public engine::Component {
public:
    // When set, the loader does nothing.
    bool debugMode = false;
    // Seconds of game time.
    float minLoadingTime = 1.0f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadScenes();
};

}  // namespace DravEngine::Loader
