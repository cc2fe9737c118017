/*
 * Keeps one lookup client for the whole process and turns its two callbacks into one event. A
 * later Init replaces the client and clears the completed flag, but listeners already on the event
 * stay.
 */
#include "framework/location/Location.h"

#include "framework/location/DeviceRegion.h"
#include "framework/observing/ObserverEvents.h"

namespace Quellix::Location {
namespace {

struct State {
    std::shared_ptr<LocationInternal> client;
    bool isRequestCompleted = false;
    base::Event<const std::string&> fetched;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void Location::Init(engine::Ref<Service> service) {
    State& state = TheState();
    state.client = std::make_shared<LocationInternal>(std::move(service));
    // Both callbacks are set before a request can start, since a cached country calls Complete
    // inside RequestForLocation.
    state.client->Complete = &Location::OnRequestComplete;
    state.client->Failed = &Location::OnRequestFailed;
    state.isRequestCompleted = false;
}

void Location::RequestForLocation() {
    if (const auto& client = TheState().client) client->RequestForLocation();
}

bool Location::IsRequestCompleted() { return TheState().isRequestCompleted; }

base::Event<const std::string&>& Location::OnLocationFetched() { return TheState().fetched; }

LocationInternal* Location::Client() { return TheState().client.get(); }

void Location::OnRequestComplete(const std::string& country) {
    State& state = TheState();
    // Listeners run before the flag is set, so in a first lookup they still read
    // IsRequestCompleted as false; the bus observers read true.
    state.fetched(country);
    state.isRequestCompleted = true;
    Observing::GlobalObserver::NotifyObservers(Observing::OnLocationRequestCompleteEvent());
}

void Location::OnRequestFailed(const std::string&) { TheState().fetched(DeviceRegion::NativeRegion()); }

}  // namespace Quellix::Location
