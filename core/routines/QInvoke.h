#pragma once
// An action after a delay on the global routine runner, only if its
// condition (when given) holds by then. A delay below one tick or frame runs
// the action at once, where its errors reach the caller.

#include <functional>

#include "core/time/TimeInterval.h"

namespace Quellix::Ostrel {

class QInvoke {
public:
    static void AfterDelay(std::function<void()> action, TimeInterval delay, std::function<bool()> ifTrue = {});
};

}  // namespace Quellix::Ostrel
