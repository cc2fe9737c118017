/*
 * Passes the replies of one shared client on to a single event, and successes also to the global
 * observers. Both live in one function-local static; Init swaps the client but keeps the event, so
 * subscribers stay across a second Init.
 */
#include "framework/servertime/ServerTime.h"

#include "framework/observing/ObserverEvents.h"

#include <memory>

namespace Quellix::ServerTime {
namespace {

struct State {
    std::shared_ptr<ServerTimeInternal> client;
    base::Event<std::int64_t> fetched;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void ServerTime::Init(engine::Ref<Service> service) {
    State& state = TheState();
    state.client = std::make_shared<ServerTimeInternal>(std::move(service));
    state.client->Complete = &ServerTime::OnRequestComplete;
    state.client->Failed = &ServerTime::OnRequestFailed;
}

void ServerTime::RequestForServerTime() {
    if (const auto& client = TheState().client) client->RequestForServerTime();
}

base::Event<std::int64_t>& ServerTime::OnServerTimeFetched() { return TheState().fetched; }

ServerTimeInternal* ServerTime::Client() { return TheState().client.get(); }

void ServerTime::OnRequestComplete(std::int64_t serverTime) {
    // Event subscribers run first, so a listener that stores the time has done so before the
    // observers hear of it.
    TheState().fetched(serverTime);
    Observing::GlobalObserver::NotifyObservers(Observing::OnServerTimeRequestCompleteEvent());
}

void ServerTime::OnRequestFailed(const std::string&) { TheState().fetched(-1); }

}  // namespace Quellix::ServerTime
