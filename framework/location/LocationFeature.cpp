/*
 * Keeps one lower-case country text for the whole process, filled from the device locale and then
 * overwritten by what the lookup reports.
 */
#include "framework/location/LocationFeature.h"

#include "engine/log/Debug.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/location/DeviceRegion.h"
#include "framework/location/Location.h"

#include <cctype>

namespace Quellix::Location {
namespace {

std::string& Current() {
    static std::string current = "us";
    return current;
}

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The reference follows later changes, so a caller that needs a fixed value must copy it.
const std::string& LocationFeature::CurrentLocation() { return Current(); }

IFeature& LocationFeature::Init(IContext&) {
    Current() = Lower(DeviceRegion::LocaleCountry());
    if (BuildInfo::IsDebugBuild()) engine::Debug::Log("-=-=-=-=-==>>> CURRENT LOCATION FROM LOCALE IS: " + Current());
    Location::Init(locationService);
    // Dropping the old token first leaves one subscription when Init runs again.
    Location::OnLocationFetched().Remove(fetchedToken_);
    fetchedToken_ =
        Location::OnLocationFetched().Add([this](const std::string& country) { OnLocationFetched(country); });
    // Comes after the subscription, because a cached country is reported inside this call.
    Location::RequestForLocation();
    return *this;
}

void LocationFeature::OnDestroy() {
    // The listener holds this object's pointer, so it must not outlive the object.
    Location::OnLocationFetched().Remove(fetchedToken_);
    fetchedToken_ = {};
}

void LocationFeature::OnLocationFetched(const std::string& country) { Current() = Lower(country); }

}  // namespace Quellix::Location
