#pragma once
// A popup of the main menu: shown with its panel scaling in (0.4 s, out
// bounce), dismissed with it scaling out (0.4 s, in sine), then destroyed or
// deactivated. The shown and dismissed callbacks each run once, at the end
// of their animation. Only the first click on close dismisses until the next
// show. Without animation, Show leaves the popup at opacity 0 without
// running its shown callbacks, and Dismiss only sets the opacity to 1.
//
// A popup's object is built by a template (_popupTemplate, scene data), so
// that the manager can show a new copy of it; without one it is copied as a
// live object (components registered for copies only). The tweens have the
// popup's object as their target and die with it. Main thread.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ambit/QuellixBehaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Vornak {

class PopupComponent : public Quellix::Ambit::QuellixBehaviour {
public:
    static constexpr float kAnimationSeconds = 0.4f;

    using Callback = std::function<void()>;

    std::string popupName;
    bool shouldAnimate = true;
    bool destroyOnDismiss = true;
    engine::Ref<engine::CanvasGroup> popupCanvasGroup;
    engine::Ref<engine::Image> popupPanel;
    engine::Ref<engine::Image> popupBackgroundPanel;
    engine::Ref<engine::Template> _popupTemplate;

    void Show();
    void Dismiss();
    // None registers nothing.
    void RegisterToShowEvent(Callback callback);
    void RegisterToDismissEvent(Callback callback);
    // Run the callbacks registered so far, once, and forget them.
    void OnPopupShown();
    void OnPopupDismissed();
    void AnimateOnEntry(Callback callback);
    void AnimateOnDismiss(Callback callback);
    const std::string& PopupName() const { return popupName; }
    bool DestroyOnDismiss() const { return destroyOnDismiss; }
    bool IsInitialized() const { return isInitialized; }

    // Bound to the popup's close button.
    virtual void OnCloseButtonClicked();

protected:
    virtual void InitializePopup();
    virtual void AnimateEntry(Callback onAnimationFinished);
    virtual void AnimateDismiss(Callback onAnimationFinished);

    bool isInitialized = false;
    bool _didClickCloseButton = false;

private:
    void SetOpacity(float alpha);
    void Scale(float from, float to, engine::Ease ease, Callback onAnimationFinished);
    static void RunOnce(std::vector<Callback>& callbacks);

    std::vector<Callback> OnPopupShownEventHandler;
    std::vector<Callback> OnPopupDismissEventHandler;
};

VORNAK_FIELDS(PopupComponent, popupName, shouldAnimate, destroyOnDismiss)

}  // namespace Vornak
