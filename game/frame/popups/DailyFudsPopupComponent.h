#pragma once
// The daily fuds popup ("dailyfuds_popup"): its claim button adds 30 fuds,
// tells the main menu (OnMainMenuQuestClaimButtonClicked, late in the frame,
// quest index 0) and dismisses the popup.

#include "game/frame/popups/PopupComponent.h"

namespace Vornak {

class DailyFudsPopupComponent : public PopupComponent {
public:
    static constexpr const char* kPopupName = "dailyfuds_popup";
    static constexpr int kRewardFuds = 30;

    // Bound to the popup's claim button.
    void OnClaimButtonClicked();
};

}  // namespace Vornak
