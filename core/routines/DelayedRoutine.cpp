/*
 * Counts down one step at a time, then tests the condition and runs the payload in a single final
 * step. The condition is not looked at during the wait.
 */
#include "core/routines/DelayedRoutine.h"

#include <utility>

#include "base/Exceptions.h"
#include "core/log/Qonsole.h"

namespace Quellix::Ostrel {

DelayedRoutine::DelayedRoutine(Action payload, Condition condition)
    : DelayedRoutine(std::move(payload), TimeInterval::Epsilon, std::move(condition)) {}

DelayedRoutine::DelayedRoutine(Action payload, TimeInterval delay, Condition condition)
    : m_Payload(std::move(payload)), m_Countdown(delay), m_Condition(std::move(condition)) {}

DelayedRoutine::DelayedRoutine(Action payload, int32_t frameDelay, Condition condition)
    : DelayedRoutine(std::move(payload), TimeInterval::OfFrames(frameDelay), std::move(condition)) {}

bool DelayedRoutine::MoveNext() {
    if (!m_Payload) return false;
    // The step that uses up the countdown still returns true: from 2 ticks, taking one a step, the
    // payload runs on the third step.
    if (m_Countdown.Ticks >= 1) {
        m_Countdown.DecrementFrame();  // one frame, or the last frame's real duration
        return true;
    }
    // Emptied before the call, so a nested or later step ends at once and the payload cannot run
    // twice.
    const Action payload = std::exchange(m_Payload, nullptr);
    try {
        if (!m_Condition || m_Condition()) payload();
    } catch (...) {
        Qonsole::NFE(std::current_exception());
    }
    return false;
}

const engine::WaitInstruction& DelayedRoutine::Current() const {
    static const engine::WaitInstruction none;
    return none;
}

void DelayedRoutine::Reset() { throw base::InvalidOperationException(); }

}  // namespace Quellix::Ostrel
