/*
 * Builds the per-engine game state and steers scene switches. The constructor loads the
 * configuration first, because the steps after it read from it, then restores the saved nickname
 * and access token and starts the log handler. A scene switch only records the wanted scene and
 * loads the loader scene in its place. The bound level is held as an atomic pointer, and its queue
 * as a shared handle under a lock for other threads.
 */
#include "game/frame/global/GameController.h"

#include "base/Exceptions.h"
#include "engine/application/Application.h"
#include "engine/application/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/threads/ThreadService.h"
#include "game/frame/global/EngineScoped.h"
#include "game/frame/logging/MobileLogHandler.h"
#include "game/frame/threading/DispatchGate.h"

#include <algorithm>

namespace Vornak::Global {
namespace {

// The screen never dims or locks while the game runs.
constexpr int kNeverSleep = -1;
constexpr int kTargetFrameRate = 60;

}  // namespace

GameController& GameController::GetInstance() {
    // The constructor is private, so std::make_unique could not reach it and the lambda calls new
    // itself.
    return EngineScoped<GameController>::GetOrMake(
        [] { return std::unique_ptr<GameController>(new GameController()); });
}

GameController* GameController::FindInstance() { return EngineScoped<GameController>::Find(); }

GameController::GameController() {
    engine::Engine& engine = engine::Engine::Current();
    _language = Config::LocalizationConfig::Language::english;
    GameConfiguration_ = engine::Resources::Load<Config::GameConfig>(Config::GameConfig::GAME_CONFIG_TEMPLATE_NAME);
    // GameConfiguration() and the steps below dereference the configuration unchecked, so
    // construction must stop here when there is none.
    if (!GameConfiguration_) {
        throw base::InvalidOperationException("The resource '" +
                                              std::string(Config::GameConfig::GAME_CONFIG_TEMPLATE_NAME) +
                                              "' holds no game configuration.");
    }
    SavesController_.LoadSavesData(*this);
    _mobileLogHandler =
        std::make_unique<DravEngine::Helpers::MobileLogHandler>(engine, [this] { return LevelQueue(); });
    _mobileLogHandler->SetUseInternalLogReader(GameConfiguration_->UseMobileInternalLogReader());
    _mobileLogHandler->Initialize();
    const int minimumThreads = GameConfiguration_->MinMobileThreadPoolThreads();
    // Zero or less leaves the pool alone; without the test, -1 would turn into 4294967295 in the
    // unsigned cast.
    if (minimumThreads > 0) engine.threads().workers().RaiseWorkerCount(static_cast<unsigned>(minimumThreads));
    // The browser build shows its own GUI scene.
    GUISceneName_ = engine::Application::platform() == engine::RuntimePlatform::WebGLPlayer
                        ? GameConfiguration_->WebGLGUISceneName()
                        : GameConfiguration_->MobileGUISceneName();
    engine::Screen::SetSleepTimeout(kNeverSleep);
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    _sceneLoadsAmount.clear();
    // The stored share flags are handed to the configuration, and WriteSavesData later takes them
    // back from there.
    GameConfiguration_->Initialize(SavesController::IsFacebookShared(), SavesController::IsTwitterShared());
    AuthToken_ = GameConfiguration_->DefaultAuthToken();
    engine::Application::SetRunInBackground(true);
}

// Defaulted here because the header only declares MobileLogHandler, and the unique_ptr needs its
// full type to delete it.
GameController::~GameController() = default;

// Counts requests for the level, not finished loads, and not the loader scene: two calls for one
// level make its count 2. The name and GUI flag are stored before the loader scene is requested,
// so they are in place when it runs.
void GameController::LoadScene(std::string_view levelName, bool loadAdditionalGUIScene) {
    NextSceneName_ = std::string(levelName);
    LoadAdditionalGUIScene_ = loadAdditionalGUIScene;
    if (const auto it = _sceneLoadsAmount.find(levelName); it != _sceneLoadsAmount.end()) {
        ++it->second;
    } else {
        _sceneLoadsAmount.emplace(std::string(levelName), 1);
    }
    engine::SceneManager::LoadScene(GameConfiguration_->LoaderSceneName(), engine::LoadSceneMode::Single);
}

void GameController::RestartScene(bool loadAdditionalGUIScene) {
    LoadScene(engine::SceneManager::GetActiveScene().name(), loadAdditionalGUIScene);
}

int GameController::GetSceneLoadsAmount(std::string_view sceneName) const {
    const auto it = _sceneLoadsAmount.find(sceneName);
    return it != _sceneLoadsAmount.end() ? it->second : 0;
}

// A null level, or one without a dispatcher, leaves the queue empty. The queue is fetched before
// the lock is taken, so the lock covers just the swap.
void GameController::BindLevelController(ILevelContext* levelController) {
    std::shared_ptr<DravEngine::Threading::DispatchGate> queue;
    if (levelController != nullptr) {
        if (DravEngine::Threading::AmbitThreadDispatcher* dispatcher = levelController->GetThreadDispatcher()) {
            queue = dispatcher->Gate();
        }
    }
    {
        const std::lock_guard lock(_levelQueueLock);
        _levelQueue = std::move(queue);
    }
    _levelController.store(levelController, std::memory_order_release);
}

void GameController::UnbindLevelController() {
    _levelController.store(nullptr, std::memory_order_release);
    const std::lock_guard lock(_levelQueueLock);
    _levelQueue.reset();
}

// Returns a copy of the shared pointer, so a caller's handle stays valid even if the level is
// unbound right afterwards.
std::shared_ptr<DravEngine::Threading::DispatchGate> GameController::LevelQueue() const {
    const std::lock_guard lock(_levelQueueLock);
    return _levelQueue;
}

void GameController::WriteSavesData() { SavesController_.WriteSavesData(*this); }

}  // namespace Vornak::Global
