#pragma once
// Bus events telling whether a full-screen ad can be shown now.

#include "framework/observing/GlobalObserver.h"

namespace Quellix::Quvads {

class OnInterstitialAvailabilityChangedEvent final : public Observing::Observable {
public:
    explicit OnInterstitialAvailabilityChangedEvent(bool isAvailable) : IsAvailable(isAvailable) {}
    bool IsAvailable;
};

class OnRewardedVideoAvailabilityChangedEvent final : public Observing::Observable {
public:
    explicit OnRewardedVideoAvailabilityChangedEvent(bool isAvailable) : IsAvailable(isAvailable) {}
    bool IsAvailable;
};

}  // namespace Quellix::Quvads
