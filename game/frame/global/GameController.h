#pragma once
// The process-wide root of the game frame, made on first use (the start-up's
// request of the starter scene) and kept for as long as the engine it was
// made with: the configuration object, the preference front, the log sink,
// the values of the current run, the scene-load counts and the bound level
// context. Scene switches go through the "Loader" scene (SceneLoader).
//
// Main thread, except for the level's queue: other threads (the log sink,
// the network loops) reach it only through LevelQueue(), a handle that
// refuses work once the level or its queue is gone.

#include "engine/object/Ref.h"
#include "game/frame/config/GameConfig.h"
#include "game/frame/config/LocalizationConfig.h"
#include "game/frame/global/ILevelContext.h"
#include "game/frame/global/SavesController.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace DravEngine::Helpers {
class MobileLogHandler;
}
namespace DravEngine::Threading {
class DispatchGate;
}

namespace Vornak::Global {

class GameController {
public:
    using GameScreenID = Config::GameConfig::GameScreenID;

    // Made on the first call, in the engine that is running. Main thread.
    static GameController& GetInstance();
    // The instance when one was made, else none; it does not make one.
    static GameController* FindInstance();

    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    void LoadScene(std::string_view levelName, bool loadAdditionalGUIScene);
    void RestartScene(bool loadAdditionalGUIScene);
    int GetSceneLoadsAmount(std::string_view sceneName) const;

    void BindLevelController(ILevelContext* levelController);
    void UnbindLevelController();
    // Main thread; none when no level is bound.
    ILevelContext* GetLevelController() const { return _levelController.load(std::memory_order_acquire); }
    // Any thread: the bound level's main-thread queue, none when no level (or
    // no queue) is bound.
    std::shared_ptr<DravEngine::Threading::DispatchGate> LevelQueue() const;

    void WriteSavesData();

    void SetLanguage(Config::LocalizationConfig::Language language) { _language = language; }
    Config::GameConfig& GameConfiguration() const { return *GameConfiguration_; }
    SavesController& Saves() { return SavesController_; }
    DravEngine::Helpers::MobileLogHandler& MobileLogHandler() const { return *_mobileLogHandler; }

    const std::string& NextSceneName() const { return NextSceneName_; }
    void SetNextSceneName(std::string name) { NextSceneName_ = std::move(name); }
    const std::string& GUISceneName() const { return GUISceneName_; }
    void SetGUISceneName(std::string name) { GUISceneName_ = std::move(name); }
    bool LoadAdditionalGUIScene() const { return LoadAdditionalGUIScene_; }
    void SetLoadAdditionalGUIScene(bool load) { LoadAdditionalGUIScene_ = load; }
    const std::string& Nickname() const { return Nickname_; }
    void SetNickname(std::string nickname) { Nickname_ = std::move(nickname); }
    const std::string& AdminID() const { return AdminID_; }
    void SetAdminID(std::string id) { AdminID_ = std::move(id); }
    std::int32_t ServerPort() const { return ServerPort_; }
    void SetServerPort(std::int32_t port) { ServerPort_ = port; }
    const std::string& AuthToken() const { return AuthToken_; }
    void SetAuthToken(std::string token) { AuthToken_ = std::move(token); }
    const std::string& AccessToken() const { return AccessToken_; }
    void SetAccessToken(std::string token) { AccessToken_ = std::move(token); }
    const std::string& Login() const { return Login_; }
    void SetLogin(std::string login) { Login_ = std::move(login); }
    const std::string& Password() const { return Password_; }
    void SetPassword(std::string password) { Password_ = std::move(password); }
    bool WillStartLevel3() const { return WillStartLevel3_; }
    void SetWillStartLevel3(bool start) { WillStartLevel3_ = start; }
    GameScreenID GameScreen() const { return GameScreenID_; }
    void SetGameScreen(GameScreenID id) { GameScreenID_ = id; }

private:
    GameController();

    std::atomic<ILevelContext*> _levelController{nullptr};
    Config::LocalizationConfig::Language _language = Config::LocalizationConfig::Language::english;
    engine::Ref<Config::GameConfig> GameConfiguration_;
    SavesController SavesController_;
    std::string NextSceneName_;
    std::string GUISceneName_;
    bool LoadAdditionalGUIScene_ = false;
    std::string Nickname_;
    std::string AdminID_;
    std::int32_t ServerPort_ = 0;
    std::string AuthToken_;
    std::string AccessToken_;
    std::string Login_;
    std::string Password_;
    bool WillStartLevel3_ = false;
    GameScreenID GameScreenID_ = GameScreenID::customization;
    std::map<std::string, int, std::less<>> _sceneLoadsAmount;
    std::unique_ptr<DravEngine::Helpers::MobileLogHandler> _mobileLogHandler;
    mutable std::mutex _levelQueueLock;
    std::shared_ptr<DravEngine::Threading::DispatchGate> _levelQueue;
};

}  // namespace Vornak::Global
