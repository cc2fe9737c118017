/*
 * Drives a scene switch as one coroutine, in which each load must finish before the next step
 * begins.
 */
#include "game/frame/loader/SceneLoader.h"

#include "engine/object/GameObject.h"
#include "engine/routine/Waits.h"
#include "engine/scene/SceneManager.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/global/GameController.h"
#include "game/frame/loader/AppLaunchReport.h"

#include <memory>

namespace DravEngine::Loader {

using Vornak::Events::Aggregators::EventAggregator;
using Vornak::Global::GameController;

void SceneLoader::Start() {
    if (!debugMode) StartCoroutine(LoadScenes());
}

engine::Routine SceneLoader::LoadScenes() {
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds{minLoadingTime};
    GameController& controller = GameController::GetInstance();
    if (controller.LoadAdditionalGUIScene()) {
        co_await engine::SceneManager::LoadSceneAsync(controller.GUISceneName(), engine::LoadSceneMode::Additive);
    }
    co_await engine::SceneManager::LoadSceneAsync(controller.NextSceneName(), engine::LoadSceneMode::Additive);
    // The target can become active only once its load has finished, and it is made active before
    // OnScenesLoaded so that subscribers already find it so.
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(controller.NextSceneName()));
    EventAggregator::OnScenesLoaded.Force(this);
    co_await engine::NextFrame{};
    EventAggregator::OnPostScenesLoaded.Force(this);
    // Destroying the object comes last because the coroutine belongs to it; this also leads to
    // OnDestroy, and so to the launch report.
    engine::Object::Destroy(&gameObject());
}

void SceneLoader::OnDestroy() { AppLaunchReport::ReportOnce(); }

}  // namespace DravEngine::Loader
