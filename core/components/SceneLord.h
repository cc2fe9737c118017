#pragma once
// Scene switching by build index, for listeners set on assets and
// components: plain additive loads, and tracked ones (one at a time) that
// make the loaded scene active and, for LoadScene, unload the previous one.

#include <cstdint>

#include "core/components/AssetSingleton.h"
#include "engine/scene/LoadSceneMode.h"

namespace Quellix::Ostrel {

class SceneLord : public AssetSingleton<SceneLord> {
public:
    static void AppQuit();
    static void AddScene(int32_t index);
    // Not inside the editing tool (never the case in the running game).
    static void AddSceneBuildOnly(int32_t index);
    static void AddActiveScene(int32_t index);
    static void LoadScene(int32_t index);

    // The build index of the tracked load in progress; -1 when there is none.
    static int32_t CurrentLoadAsync() { return s_CurrentLoadAsync; }

    engine::UnloadSceneOptions m_DefaultUnloadSceneOptions = engine::UnloadSceneOptions::None;

private:
    // Starts the tracked load, or says why not; false when nothing started.
    static bool TryStartTrackedLoad(int32_t index, void (*completion)(int32_t));
    static void CompleteAddActive(int32_t index);
    static void CompleteLoad(int32_t index);

    static inline int32_t s_CurrentLoadAsync = -1;
};

}  // namespace Quellix::Ostrel
