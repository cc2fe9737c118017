#pragma once
// The static country lookup. Every lookup ends with OnLocationFetched: the
// country on success (then IsRequestCompleted and the bus event
// OnLocationRequestCompleteEvent), the device's native region on any
// failure. Main thread.

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "framework/location/LocationInternal.h"
#include "framework/networking/Service.h"

#include <memory>
#include <string>

namespace Quellix::Location {

class Location {
public:
    // Makes the client; a new run's lookup is not completed yet.
    static void Init(engine::Ref<Service> service);
    // Nothing before Init.
    static void RequestForLocation();
    static bool IsRequestCompleted();
    static base::Event<const std::string&>& OnLocationFetched();
    // None before Init.
    static LocationInternal* Client();

private:
    static void OnRequestComplete(const std::string& country);
    static void OnRequestFailed(const std::string& error);
};

}  // namespace Quellix::Location
