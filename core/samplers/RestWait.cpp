/*
 * Tells a caller, step by step, whether a wait is still on; Restart sets both a frame count and a
 * deadline, and the length's unit decides which one counts.
 */
#include "core/samplers/RestWait.h"

#include "engine/time/Time.h"

namespace Quellix::Ostrel {

void RestWait::Restart() {
    m_Started = true;
    m_FramesLeft = m_Length.Ticks;
    m_Until = engine::Time::realtimeSinceStartupAsDouble() + m_Length.Seconds();
}

bool RestWait::MoveNext() {
    if (!m_Started) Restart();
    // A length of two frames gives true, true, then false.
    const bool waiting =
        m_Length.TicksAreFrames() ? m_FramesLeft-- > 0 : engine::Time::realtimeSinceStartupAsDouble() < m_Until;
    if (!waiting) m_Started = false;
    return waiting;
}

const engine::WaitInstruction& RestWait::Current() const {
    static const engine::WaitInstruction none;
    return none;
}

}  // namespace Quellix::Ostrel
