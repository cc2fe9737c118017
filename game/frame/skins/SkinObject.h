#pragma once
// One skin a creature can wear: the editor values of its asset, and its
// progress and purchase flag, which live in memory only (what persists is the
// equipped and the owned skins of the save record).

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/config/ShareType.h"
#include "game/frame/config/SpriteReference.h"
#include "protocol/config/SkinID.h"

#include <cstdint>
#include <string>

namespace Vornak {

class SkinObject : public engine::ScriptableObject {
public:
    Common::Config::SkinID SkinID() const { return _skinID; }
    const std::string& SkinName() const { return _skinName; }
    const std::string& SkinDescription() const { return _skinDescription; }
    engine::Sprite* SkinIcon() const { return _SkinIcon.get(); }
    Config::ShareType ShareType() const { return _shareType; }
    std::int32_t RequiredProgress() const { return _requiredProgress; }
    std::int32_t CurrentProgress() const { return _currentProgress; }
    bool CanEquip() const { return _canEquip; }
    bool ShouldShowInSkinShop() const { return _shouldShowInSkinShop; }
    std::int32_t PurchaseCost() const { return _purchaseCost; }
    bool HasNotification() const { return _hasNotification; }
    engine::Sprite* NotificationIcon() const { return _notificationIcon.get(); }
    engine::Sprite* NotificationButtonIcon() const { return _notificationButtonIcon.get(); }
    const std::string& OpenedTitle() const { return _openedTitle; }
    const std::string& WaitingTitle() const { return _waitingTitle; }
    const std::string& OpenedMiddleText() const { return _openedMiddleText; }
    bool IsPurchased() const { return isPurchased_; }

    // Progress stays within 0..RequiredProgress after each of these.
    void AddProgress(std::int32_t progress);
    void SetProgress(std::int32_t progress);
    void HandleProgressChange();
    // Purchased or not, the progress is complete afterwards.
    void Unlock(bool purchased);

    // Editor values (the asset file sets them; tests and tools may too).
    Common::Config::SkinID _skinID{};
    std::string _skinName;
    std::string _skinDescription;
    engine::Ref<engine::Sprite> _SkinIcon;
    Config::ShareType _shareType = Config::ShareType::none;
    std::int32_t _requiredProgress = 0;
    bool _canEquip = true;
    bool _shouldShowInSkinShop = true;
    std::int32_t _purchaseCost = 0;
    bool _hasNotification = false;
    engine::Ref<engine::Sprite> _notificationIcon;
    engine::Ref<engine::Sprite> _notificationButtonIcon;
    std::string _openedTitle;
    std::string _waitingTitle;
    std::string _openedMiddleText;

private:
    std::int32_t _currentProgress = 0;
    bool isPurchased_ = false;
};

VORNAK_FIELD_TABLE(SkinObject, VORNAK_PRIVATE_FIELD(_skinID), VORNAK_PRIVATE_FIELD(_skinName),
                   VORNAK_PRIVATE_FIELD(_skinDescription), VORNAK_PRIVATE_FIELD(_SkinIcon),
                   VORNAK_PRIVATE_FIELD(_shareType), VORNAK_PRIVATE_FIELD(_requiredProgress),
                   VORNAK_PRIVATE_FIELD(_canEquip), VORNAK_PRIVATE_FIELD(_shouldShowInSkinShop),
                   VORNAK_PRIVATE_FIELD(_purchaseCost), VORNAK_PRIVATE_FIELD(_hasNotification),
                   VORNAK_PRIVATE_FIELD(_notificationIcon), VORNAK_PRIVATE_FIELD(_notificationButtonIcon),
                   VORNAK_PRIVATE_FIELD(_openedTitle), VORNAK_PRIVATE_FIELD(_waitingTitle),
                   VORNAK_PRIVATE_FIELD(_openedMiddleText))

}  // namespace Vornak
