/*
 * Loads scenes additively by build index and finishes tracked loads in a completion callback.
 * s_CurrentLoadAsync is the gate: TryStartTrackedLoad sets it once the engine returns an
 * operation, and both completions reset it before they touch any scene. AddScene bypasses the
 * gate, so its loads neither block a tracked one nor wait for it.
 */
#include "core/components/SceneLord.h"

#include <memory>
#include <string>

#include "core/log/Qonsole.h"
#include "engine/application/Application.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/scene/SceneManager.h"

namespace Quellix::Ostrel {

void SceneLord::AppQuit() { engine::Application::Quit(); }

void SceneLord::AddScene(int32_t index) {
    engine::SceneManager::LoadSceneAsync(index, engine::LoadSceneMode::Additive);
}

void SceneLord::AddSceneBuildOnly(int32_t index) {
    if (!engine::Application::isEditor()) AddScene(index);
}

void SceneLord::AddActiveScene(int32_t index) { TryStartTrackedLoad(index, &CompleteAddActive); }

void SceneLord::LoadScene(int32_t index) { TryStartTrackedLoad(index, &CompleteLoad); }

bool SceneLord::TryStartTrackedLoad(int32_t index, void (*completion)(int32_t)) {
    // With 3 loading, another request for 3 ends here silently, while 4 reaches the warning below.
    // When idle the field is -1, so an index of -1 also stops here.
    if (index == s_CurrentLoadAsync) return false;  // already loading
    if (s_CurrentLoadAsync >= 0) {
        Qonsole::WarnOnce("Already loading scene #" + std::to_string(s_CurrentLoadAsync) + ", can't queue another one!",
                          LogContext(Current()));
        return false;
    }
    const std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(index, engine::LoadSceneMode::Additive);
    if (load == nullptr) return false;  // not a scene of the build: the engine logged it
    // Set only after the null check, or a refused load would block later ones.
    s_CurrentLoadAsync = index;
    load->completed.Add([completion, index](engine::AsyncOperation&) { completion(index); });
    return true;
}

void SceneLord::CompleteAddActive(int32_t index) {
    s_CurrentLoadAsync = -1;
    const engine::Scene next = engine::SceneManager::GetSceneByBuildIndex(index);
    if (next.isLoaded()) engine::SceneManager::SetActiveScene(next);
}

void SceneLord::CompleteLoad(int32_t index) {
    s_CurrentLoadAsync = -1;
    const engine::Scene previous = engine::SceneManager::GetActiveScene();
    const engine::Scene next = engine::SceneManager::GetSceneByBuildIndex(index);
    // Without this, a scene that is already active would be unloaded as its own predecessor.
    if (previous == next) return;
    engine::SceneManager::SetActiveScene(next);
    // LoadScene is static and works without a current asset, in which case the options are None.
    const engine::UnloadSceneOptions options =
        IsActive() ? Current()->m_DefaultUnloadSceneOptions : engine::UnloadSceneOptions::None;
    engine::SceneManager::UnloadSceneAsync(previous, options);
}

}  // namespace Quellix::Ostrel
