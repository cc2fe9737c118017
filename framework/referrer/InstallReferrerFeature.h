#pragma once
// Creates the install-referrer tracker from its template at start, kept
// across scene loads. Init does not look at IsEnabled.

#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/resources/AssetReference.h"
#include "framework/app/Feature.h"
#include "framework/referrer/InstallReferrerTracker.h"

namespace Pindlewing {

class InstallReferrerFeature : public Quellix::Feature {
public:
    static constexpr const char* TrackerTemplateName = "InstallReferrerTracker";

    // A template carrying an InstallReferrerTracker (the framework registers one by TrackerTemplateName).
    engine::Ref<engine::Template> InstallReferrerTrackerTemplate;

    Quellix::IFeature& Init(Quellix::IContext& context) override;
    const engine::Ref<Quellix::InstallReferrerTracker::InstallReferrerTracker>& Tracker() const {
        return _InstallReferrerTracker;
    }

private:
    engine::Ref<Quellix::InstallReferrerTracker::InstallReferrerTracker> _InstallReferrerTracker;
};
VORNAK_FIELDS_DERIVED(InstallReferrerFeature, Quellix::Feature, InstallReferrerTrackerTemplate)

}  // namespace Pindlewing
