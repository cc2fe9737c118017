#pragma once
// A routine that waits a countdown (frames, or real time) and then runs its
// action once, if its condition (when given) still holds. It steps once a
// frame; an error of the condition or the action is reported and ends it.

#include <functional>

#include "core/time/TimeInterval.h"
#include "engine/routine/IEnumerator.h"

namespace Quellix::Ostrel {

class DelayedRoutine final : public engine::IEnumerator {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    // The next frame: a countdown of TimeInterval::Epsilon.
    explicit DelayedRoutine(Action payload, Condition condition = {});
    DelayedRoutine(Action payload, TimeInterval delay, Condition condition = {});
    DelayedRoutine(Action payload, int32_t frameDelay, Condition condition = {});

    bool MoveNext() override;
    const engine::WaitInstruction& Current() const override;
    // Raises the invalid-operation error.
    void Reset() override;

private:
    Action m_Payload;
    TimeInterval m_Countdown;
    Condition m_Condition;
};

}  // namespace Quellix::Ostrel
