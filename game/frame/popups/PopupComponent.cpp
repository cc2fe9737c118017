/*
 * Takes a popup through showing and dismissal by handing each animation a completion callback,
 * which runs the registered callbacks and, on dismissal, also resets the state and removes or
 * deactivates the object. Show and Dismiss reach the virtual animations through AnimateOnEntry and
 * AnimateOnDismiss, and the default animations both end in Scale. An override of an animation has
 * to call the callback it is given, or the showing or dismissal never completes.
 */
#include "game/frame/popups/PopupComponent.h"

#include "engine/object/GameObject.h"
#include "engine/tween/TweenService.h"

#include <utility>

namespace Vornak {

void PopupComponent::Show() {
    gameObject().SetActive(true);
    // The popup stays invisible while InitializePopup runs; AnimateEntry raises the opacity just
    // before the panel starts growing.
    SetOpacity(0.0f);
    InitializePopup();
    AnimateOnEntry([this] { OnPopupShown(); });
}

void PopupComponent::Dismiss() {
    SetOpacity(1.0f);
    AnimateOnDismiss([this] {
        // The callbacks run while the popup's object still exists and is active, so they can still
        // use it.
        OnPopupDismissed();
        isInitialized = false;
        if (destroyOnDismiss) {
            engine::Object::Destroy(&gameObject());
        } else {
            gameObject().SetActive(false);
        }
    });
}

void PopupComponent::InitializePopup() {
    isInitialized = true;
    _didClickCloseButton = false;
}

void PopupComponent::OnCloseButtonClicked() {
    if (_didClickCloseButton) return;
    _didClickCloseButton = true;
    Dismiss();
}

void PopupComponent::RegisterToShowEvent(Callback callback) {
    if (callback) OnPopupShownEventHandler.push_back(std::move(callback));
}

void PopupComponent::RegisterToDismissEvent(Callback callback) {
    if (callback) OnPopupDismissEventHandler.push_back(std::move(callback));
}

void PopupComponent::OnPopupShown() { RunOnce(OnPopupShownEventHandler); }
void PopupComponent::OnPopupDismissed() { RunOnce(OnPopupDismissEventHandler); }

// Swapping in an empty list means that a callback registered while these run waits for the next
// showing or dismissal.
void PopupComponent::RunOnce(std::vector<Callback>& callbacks) {
    // Taken first: a callback may register again (a queue's next popup) or destroy the popup.
    const std::vector<Callback> running = std::exchange(callbacks, {});
    for (const Callback& callback : running) callback();
}

void PopupComponent::AnimateOnEntry(Callback callback) {
    if (shouldAnimate) AnimateEntry(std::move(callback));
}

void PopupComponent::AnimateOnDismiss(Callback callback) {
    if (shouldAnimate) AnimateDismiss(std::move(callback));
}

void PopupComponent::AnimateEntry(Callback onAnimationFinished) {
    SetOpacity(1.0f);
    Scale(0.0f, 1.0f, engine::Ease::OutBounce, std::move(onAnimationFinished));
}

void PopupComponent::AnimateDismiss(Callback onAnimationFinished) {
    SetOpacity(1.0f);
    Scale(1.0f, 0.0f, engine::Ease::InSine, std::move(onAnimationFinished));
}

void PopupComponent::SetOpacity(float alpha) {
    if (popupCanvasGroup) popupCanvasGroup->SetAlpha(alpha);
}

void PopupComponent::Scale(float from, float to, engine::Ease ease, Callback onAnimationFinished) {
    // With no panel to scale, the callback runs at once, inside the call to Show or Dismiss.
    if (!popupPanel) {
        if (onAnimationFinished) onAnimationFinished();
        return;
    }
    engine::Transform& panel = popupPanel->transform();
    // DOScale is given just the end value, so the start is set here: an entry goes from 0 to 1, a
    // dismissal from 1 to 0.
    panel.SetLocalScale(engine::Vector3(from, from, from));
    std::shared_ptr<engine::Sequence> sequence = engine::Tweens::NewSequence();
    std::shared_ptr<engine::Tween> scale = engine::Tweens::DOScale(panel, to, kAnimationSeconds);
    scale->SetEase(ease);
    sequence->Append(std::move(scale));
    sequence->SetTarget(engine::Ref<const engine::Object>(&gameObject()));
    sequence->OnComplete(std::move(onAnimationFinished));
}

}  // namespace Vornak
