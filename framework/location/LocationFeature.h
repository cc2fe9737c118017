#pragma once
// The country lookup's feature: the locale country serves (lower case) until
// the lookup answers, which it starts at Init; whatever the lookup ends with
// (the country, or the native region on failure) becomes the current
// location. Init does not look at IsEnabled.

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/app/Feature.h"
#include "framework/networking/Service.h"

#include <string>

namespace Quellix::Location {

class LocationFeature : public Feature {
public:
    engine::Ref<Service> locationService;

    // Lower case; "us" until a feature has set it.
    static const std::string& CurrentLocation();

    IFeature& Init(IContext& context) override;

protected:
    void OnDestroy() override;

private:
    void OnLocationFetched(const std::string& country);

    base::EventToken fetchedToken_;
};
VORNAK_FIELDS_DERIVED(LocationFeature, Feature, locationService)

}  // namespace Quellix::Location
