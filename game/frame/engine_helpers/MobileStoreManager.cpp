/*
 * Opens the store page by a market link, then leaves a one-shot watcher object in the scene to
 * report the player's return.
 */
#include "game/frame/engine_helpers/MobileStoreManager.h"

#include "base/Format.h"
#include "engine/application/Application.h"
#include "engine/object/GameObject.h"
#include "game/frame/engine_helpers/GameStoreCloseChecker.h"

namespace DravEngine::Helpers {

void MobileStoreManager::OpenGameStorePage(const std::function<void()>& onGameStoreOpeningStartedCallback,
                                           std::function<void()> onGameStoreClosedCallback) {
    engine::Application::OpenURL(base::Format("market://details?id={0}", engine::Application::identifier()));
    if (onGameStoreOpeningStartedCallback) onGameStoreOpeningStartedCallback();
    GameStoreCloseChecker& checker =
        engine::GameObject::Create("GameStoreCloseChecker").AddComponent<GameStoreCloseChecker>();
    // The lambda owns its copy of the callback, since the return comes after this call has ended.
    // The test is needed because calling an empty std::function throws.
    checker.OnGameStoreClose.Add([closed = std::move(onGameStoreClosedCallback)] {
        if (closed) closed();
    });
}

}  // namespace DravEngine::Helpers
