/*
 * Opens a tweet page with a random message and takes the next pause notification as the sign that
 * the share was made. ShareTwitter leaves the success action on a new scene object, whose
 * OnApplicationPause runs it: the action marks Twitter as shared, then calls the caller's own.
 * That action writes to the manager's flag, so the manager has to outlive the scene object.
 */
#include "game/frame/share/ShareManager.h"

#include "engine/application/Application.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/web/WebForm.h"

namespace Vornak {

void ShareManager::SharingController::OnApplicationPause(bool) {
    if (OnSuccessShare) {
        // The action is moved out and the member cleared before the call, so a further pause
        // change finds nothing left to run.
        const std::function<void()> action = std::move(OnSuccessShare);
        OnSuccessShare = nullptr;
        action();
    }
    engine::Object::Destroy(&gameObject());
}

ShareManager::ShareManager(bool isFacebookShared, bool isTwitterShared)
    : ShareManager(isFacebookShared, isTwitterShared, Addresses()) {}

ShareManager::ShareManager(bool isFacebookShared, bool isTwitterShared, Addresses addresses)
    : _isFacebookShared(isFacebookShared),
      _isTwitterShared(isTwitterShared),
      _shareMessages{"This game bites my ass.",
                     "Wrigglepit developer hired a python to choke the creators of this game, but they survived!",
                     "What took so long for these games to evolve?"},
      _addresses(std::move(addresses)) {}

void ShareManager::Share(Config::ShareType shareType, std::function<void()> onShareSuccess) {
    if (shareType == Config::ShareType::twitter) ShareTwitter(std::move(onShareSuccess));
}

bool ShareManager::IsShared(Config::ShareType shareType) const {
    switch (shareType) {
        case Config::ShareType::twitter: return _isTwitterShared;
        case Config::ShareType::facebook: return _isFacebookShared;
        default: return false;
    }
}

const std::string& ShareManager::GetShareMessage() const {
    const int last = static_cast<int>(_shareMessages.size());
    // With three messages this asks for Range(0, 3) and uses the result as an index, so it relies
    // on the upper bound being exclusive: 0, 1 or 2.
    return _shareMessages[static_cast<std::size_t>(engine::Random::Range(0, last))];
}

std::string ShareManager::TweetAddress(std::string_view message) const {
    std::string text(message);
    text += ' ';
    text += _addresses.gameAddress;
    text += " #vornakio";
    // Escaping comes after the joining, so that the # of the tag stays inside the status value
    // instead of starting a URL fragment.
    return _addresses.tweetComposeAddress + "?status=" + engine::WebForm::Escape(text);
}

void ShareManager::ShareTwitter(std::function<void()> onShareSuccess) {
    auto& controller = engine::GameObject::Create("TwitterSharingController").AddComponent<TwitterSharingController>();
    // The action is in place before the browser opens, since opening it can bring on the pause
    // that runs the action.
    controller.OnSuccessShare = [this, onShareSuccess = std::move(onShareSuccess)] {
        _isTwitterShared = true;
        if (onShareSuccess) onShareSuccess();
    };
    engine::Application::OpenURL(TweetAddress(GetShareMessage()));
}

}  // namespace Vornak
