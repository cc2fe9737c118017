#pragma once
// Sharing the game on a social network in exchange for a skin. Only the
// Twitter share exists: it opens the network's tweet page in the browser
// with a prepared message and counts as done at the next pause change, when
// the player comes back. Main thread.

#include "engine/object/Component.h"
#include "game/frame/config/ShareType.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace Vornak {

class ShareManager {
public:
    // Where the Twitter share goes: deployment settings.
    struct Addresses {
        std::string gameAddress = "https://vornak.io";
        std::string tweetComposeAddress = "https://twitter.com/intent/tweet";
    };

    // One short-lived object per share: runs its action once at the next
    // pause or resume and removes itself.
    class SharingController : public engine::Component {
    public:
        std::function<void()> OnSuccessShare;

    protected:
        void OnApplicationPause(bool paused) override;
    };
    class TwitterSharingController : public SharingController {};
    class FacebookSharingController : public SharingController {};

    ShareManager(bool isFacebookShared, bool isTwitterShared);
    ShareManager(bool isFacebookShared, bool isTwitterShared, Addresses addresses);

    // Twitter starts the Twitter share; every other type does nothing.
    void Share(Config::ShareType shareType, std::function<void()> onShareSuccess);
    bool IsShared(Config::ShareType shareType) const;
    bool IsFacebookSharedInternal() const { return _isFacebookShared; }
    bool IsTwitterSharedInternal() const { return _isTwitterShared; }
    // One of the messages, drawn with the engine's random range.
    const std::string& GetShareMessage() const;

    // The tweet page's address for a message: the text form-encoded in "status".
    std::string TweetAddress(std::string_view message) const;

private:
    void ShareTwitter(std::function<void()> onShareSuccess);

    bool _isFacebookShared;
    bool _isTwitterShared;
    std::array<std::string, 3> _shareMessages;
    Addresses _addresses;
};

}  // namespace Vornak
