/*
 * Init turns the template into a lasting scene object and keeps its tracker component for
 * Tracker(); without a template it throws before anything is created.
 */
#include "framework/referrer/InstallReferrerFeature.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"

namespace Pindlewing {

Quellix::IFeature& InstallReferrerFeature::Init(Quellix::IContext&) {
    if (!InstallReferrerTrackerTemplate) {
        throw base::InvalidOperationException("The install referrer feature has no tracker template.");
    }
    engine::GameObject& instance = engine::Object::Instantiate(*InstallReferrerTrackerTemplate);
    constexpr std::string_view kClone = "(Clone)";
    // Gives the copy its template's name again: "InstallReferrerTracker(Clone)" has 29 characters,
    // and dropping the last 7 leaves "InstallReferrerTracker". A name without the suffix stays as
    // it is.
    if (instance.name().ends_with(kClone))
        instance.SetName(instance.name().substr(0, instance.name().size() - kClone.size()));
    engine::Object::DontDestroyOnLoad(&instance);
    _InstallReferrerTracker = instance.GetComponent<Quellix::InstallReferrerTracker::InstallReferrerTracker>();
    return *this;
}

}  // namespace Pindlewing
