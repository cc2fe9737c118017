/*
 * Chooses between server and device time for features that reset by time; DateNow still answers
 * when IsDateNowAvailable is false, so callers check that first.
 */
#include "game/frame/daily/TimeFeatureResetComponent.h"

#include "game/frame/daily/ServerClock.h"

namespace Vornak {

base::DateTime TimeFeatureResetComponent::DateNow() const {
    if (!_UseLocalTime && ServerClock::IsServerTimeAvailable()) return ServerClock::ServerTimeNow();
    return base::DateTime::Now();
}

bool TimeFeatureResetComponent::IsDateNowAvailable() const {
    return _UseLocalTime || ServerClock::IsServerTimeAvailable();
}

}  // namespace Vornak
