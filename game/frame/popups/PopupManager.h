#pragma once
// Popups by name. PopupManagerComponent, a start-up step, knows the popups
// of its list by their names (the first of a name wins) and shows a new copy
// of one below its own object for each ShowPopup; it can also show a queue
// of popups one after another, each after the previous was dismissed (the
// popups themselves, not copies). The static facade PopupManager gives none
// before the step registered it. Main thread.

#include "base/Dictionary.h"
#include "engine/object/Ref.h"
#include "game/frame/popups/PopupComponent.h"
#include "game/frame/startup/GameInitialization.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Vornak {

class PopupManagerComponent : public GameInitialization {
public:
    static constexpr const char* kMissingPopupsText = "Popup Components Not Found in List!";

    std::vector<engine::Ref<PopupComponent>> _popupComponents;

    engine::Routine Initialize() override;
    // The shown copy; none for an unknown name.
    PopupComponent* ShowPopup(std::string_view popupName, PopupComponent::Callback showCallback,
                              PopupComponent::Callback dismissCallback);
    PopupComponent* GetPopup(std::string_view popupName) const;
    void EnqueuePopup(std::string_view popupName);
    void ClearPopupQueue() { _popupQueue.clear(); }
    void ShowAllPopupsInQueue();
    bool IsInitialized() const { return _isInitialized; }

private:
    PopupComponent& CopyOf(const PopupComponent& popup);

    base::Dictionary<std::string, engine::Ref<PopupComponent>> _popupDictionary;
    std::deque<engine::Ref<PopupComponent>> _popupQueue;
    bool _isInitialized = false;
};

class PopupManager {
public:
    PopupManager() = delete;

    static PopupComponent* ShowPopup(std::string_view popupName, PopupComponent::Callback showCallback = {},
                                     PopupComponent::Callback dismissCallback = {});
    static void SetManager(PopupManagerComponent* manager);
};

}  // namespace Vornak
