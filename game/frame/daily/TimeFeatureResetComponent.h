#pragma once
// The clock of a feature that resets by time: the server's (ServerClock)
// unless _UseLocalTime is set or the server time has not been fetched, then
// the device's local clock. The feature's clock counts as available with
// _UseLocalTime or once the server time was fetched.

#include "base/DateTime.h"
#include "base/Event.h"
#include "framework/ambit/QuellixBehaviour.h"

namespace Vornak {

class TimeFeatureResetComponent : public Quellix::Ambit::QuellixBehaviour {
public:
    bool _UseLocalTime = false;

    base::Event<> TimerStarted;
    base::Event<> TimerFinished;

    base::DateTime DateNow() const;
    bool IsDateNowAvailable() const;
    bool IsFeatureAvailable() const { return IsDateNowAvailable(); }

    void OnTimerStarted() { TimerStarted(); }
    void OnTimerFinished() { TimerFinished(); }
};

}  // namespace Vornak
