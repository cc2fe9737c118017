/*
 * Defines event types whose class alone selects the GlobalObserver channel, so the two request
 * events need no data to reach different observers. The availability events also carry the new
 * state, which callbacks receive as const.
 */
#pragma once
// The bus events the framework publishes.

#include "framework/observing/GlobalObserver.h"

namespace Quellix::Observing {

class OnLocationRequestCompleteEvent : public Observable {};
class OnServerTimeRequestCompleteEvent : public Observable {};

class OnInterstitialAvailabilityChangedEvent : public Observable {
public:
    explicit OnInterstitialAvailabilityChangedEvent(bool isAvailable) : IsAvailable(isAvailable) {}
    bool IsAvailable;
};

class OnRewardedVideoAvailabilityChangedEvent : public Observable {
public:
    explicit OnRewardedVideoAvailabilityChangedEvent(bool isAvailable) : IsAvailable(isAvailable) {}
    bool IsAvailable;
};

}  // namespace Quellix::Observing
