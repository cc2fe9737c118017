/*
 * Builds a lookup by name from a list of popups and shows them by two routes. ShowPopup copies the
 * named popup, attaches the callbacks and shows the copy, leaving the listed one as it was;
 * EnqueuePopup and ShowAllPopupsInQueue show the listed popups in turn, chained through their
 * dismiss callbacks. Initialize has to run first, since it fills the lookup, empties the queue and
 * registers the component with the static facade.
 */
#include "game/frame/popups/PopupManager.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "game/frame/global/RegisteredManager.h"

#include <utility>

namespace Vornak {
namespace {

using Registered = Global::RegisteredManager<PopupManagerComponent>;

}  // namespace

engine::Routine PopupManagerComponent::Initialize() {
    _isInitialized = true;
    PopupManager::SetManager(this);
    _popupQueue.clear();
    if (_popupComponents.empty()) throw base::Exception(kMissingPopupsText);
    _popupDictionary.Clear();
    for (const engine::Ref<PopupComponent>& popup : _popupComponents) {
        // Empty references are passed over, and TryAdd leaves an existing entry alone when a name
        // comes up again.
        if (popup) _popupDictionary.TryAdd(popup->PopupName(), popup);
    }
    co_return;
}

PopupComponent* PopupManagerComponent::GetPopup(std::string_view popupName) const {
    const engine::Ref<PopupComponent>* found = _popupDictionary.Find(std::string(popupName));
    return found != nullptr ? found->get() : nullptr;
}

PopupComponent* PopupManagerComponent::ShowPopup(std::string_view popupName, PopupComponent::Callback showCallback,
                                                 PopupComponent::Callback dismissCallback) {
    const PopupComponent* popup = GetPopup(popupName);
    if (popup == nullptr) return nullptr;
    PopupComponent& copy = CopyOf(*popup);
    // Both callbacks go in before Show, because a popup without a panel runs its shown callbacks
    // inside that call and would miss a later one.
    copy.RegisterToShowEvent(std::move(showCallback));
    copy.RegisterToDismissEvent(std::move(dismissCallback));
    copy.Show();
    return &copy;
}

PopupComponent& PopupManagerComponent::CopyOf(const PopupComponent& popup) {
    engine::GameObject& made = popup._popupTemplate ? engine::Object::Instantiate(*popup._popupTemplate, &transform())
                                                    : engine::Object::Instantiate(popup.gameObject(), &transform());
    PopupComponent* copy = made.GetComponent<PopupComponent>();
    if (copy == nullptr) throw base::InvalidOperationException("The popup '" + popup.PopupName() + "' made no popup.");
    // The settings are carried over by hand, since an object built from the template need not have
    // the listed popup's values. Passing on the template lets the copy be copied the same way.
    copy->popupName = popup.popupName;
    copy->shouldAnimate = popup.shouldAnimate;
    copy->destroyOnDismiss = popup.destroyOnDismiss;
    copy->_popupTemplate = popup._popupTemplate;
    return *copy;
}

void PopupManagerComponent::EnqueuePopup(std::string_view popupName) {
    if (PopupComponent* popup = GetPopup(popupName)) _popupQueue.emplace_back(popup);
}

void PopupManagerComponent::ShowAllPopupsInQueue() {
    while (!_popupQueue.empty()) {
        PopupComponent* popup = _popupQueue.front().get();
        _popupQueue.pop_front();
        // A popup may have been destroyed since it was queued; its reference then gives null and
        // the next one is tried.
        if (popup == nullptr) continue;
        // One popup is shown per call. With A and B queued, A shows now and B when A's dismiss
        // callbacks run. The callback is registered for each showing because RunOnce forgets it.
        popup->RegisterToDismissEvent([this] { ShowAllPopupsInQueue(); });
        popup->Show();
        return;
    }
}

PopupComponent* PopupManager::ShowPopup(std::string_view popupName, PopupComponent::Callback showCallback,
                                        PopupComponent::Callback dismissCallback) {
    PopupManagerComponent* manager = Registered::Get();
    return manager != nullptr ? manager->ShowPopup(popupName, std::move(showCallback), std::move(dismissCallback))
                              : nullptr;
}

void PopupManager::SetManager(PopupManagerComponent* manager) { Registered::Set(manager); }

}  // namespace Vornak
