/*
 * Keeps one server timestamp with the device clock reading taken beside it, and computes the
 * present time from the two. Init subscribes and sends the first request; OnUpdate and OnPause
 * repeat it while the stored time is not positive, and OnServerTimeFetched stores the answer or
 * counts the failure. The stored pair is static, so the static getters need no instance.
 */
#include "framework/servertime/ServerTimeFeature.h"

#include "engine/time/Time.h"
#include "framework/servertime/ServerTime.h"

#include <cmath>

namespace Quellix::ServerTime {
namespace {

struct Fetched {
    std::int64_t time = 0;
    double realTime = 0.0;
};

Fetched& TheFetched() {
    static Fetched fetched;
    return fetched;
}

std::int64_t WholeSeconds(double seconds) { return static_cast<std::int64_t>(std::trunc(seconds)); }

}  // namespace

std::int64_t ServerTimeFeature::FetchedTime() { return TheFetched().time; }
double ServerTimeFeature::RealTimeOnServerTimeFetch() { return TheFetched().realTime; }

std::int64_t ServerTimeFeature::CurrentTime() {
    const Fetched& fetched = TheFetched();
    // Each reading is cut to whole seconds first: 1000 fetched at 5.2 and read at 7.9 gives 1000 +
    // 7 - 5 = 1002.
    return fetched.time + WholeSeconds(engine::Time::realtimeSinceStartupAsDouble()) - WholeSeconds(fetched.realTime);
}

IFeature& ServerTimeFeature::Init(IContext&) {
    TheFetched().time = 0;
    currentRequestCount = 0;
    ServerTime::Init(serverTimeService);
    // Removing the old token keeps a repeated Init from subscribing twice; subscribing before the
    // request means even an immediate reply is heard.
    ServerTime::OnServerTimeFetched().Remove(fetchedToken_);
    fetchedToken_ = ServerTime::OnServerTimeFetched().Add([this](std::int64_t time) { OnServerTimeFetched(time); });
    ServerTime::RequestForServerTime();
    return *this;
}

void ServerTimeFeature::OnDestroy() {
    ServerTime::OnServerTimeFetched().Remove(fetchedToken_);
    fetchedToken_ = {};
}

void ServerTimeFeature::OnServerTimeFetched(std::int64_t currentTime) {
    Fetched& fetched = TheFetched();
    if (currentTime < 0) {
        // The tenth failure still leaves 0; the eleventh turns it to -1.
        ++currentRequestCount;
        // A request that was still out when the time came does not take it away.
        if (currentRequestCount > requestLimit && fetched.time <= 0) fetched.time = -1;
        return;
    }
    fetched.time = currentTime;
    fetched.realTime = engine::Time::realtimeSinceStartupAsDouble();
}

void ServerTimeFeature::OnUpdate(float deltaTime) {
    if (TheFetched().time > 0) return;
    currentRequestInterval += deltaTime;
    if (currentRequestInterval >= delayBeforeRequestingAgain) {
        currentRequestInterval = 0.0f;
        ServerTime::RequestForServerTime();
    }
}

void ServerTimeFeature::OnPause() {
    if (TheFetched().time <= 0) ServerTime::RequestForServerTime();
}

}  // namespace Quellix::ServerTime
