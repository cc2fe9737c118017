#pragma once
// A named stopwatch in UTC date-time ticks (100 ns) that can leave out the
// time spent without focus. It runs while the stop time is before the start.

#include <cstdint>

#include "core/samplers/DurationPolicy.h"

namespace Quellix::Ostrel {

struct MTTimer {
    int64_t m_Start = 0;
    int64_t m_Stopt = 0;
    int64_t m_TasktOut = 0;  // when focus went away while it ran; 0 while focus is here
    int64_t m_Taskt = 0;     // ticks without focus so far

    bool IsRunning() const { return m_Stopt < m_Start; }
    void Start(int64_t now) {
        m_Start = now;
        m_Stopt = 0;
        m_Taskt = 0;
    }
    void Stop(int64_t now) {
        if (m_Start > 0) m_Stopt = now;
    }
    // Continues as if the stopped time never passed.
    void Resume(int64_t now) {
        if (IsRunning()) return;
        m_Start += now - m_Stopt;
        m_Stopt = 0;
    }
    int64_t Elapsed(DurationPolicy policy, int64_t now) const {
        const int64_t elapsed = (IsRunning() ? now : m_Stopt) - m_Start;
        return policy == DurationPolicy::IgnoreMultitask ? elapsed - m_Taskt : elapsed;
    }
    void FocusGained(int64_t now) {
        if (m_TasktOut <= 0) return;
        m_Taskt += now - m_TasktOut;
        m_TasktOut = 0;
    }
    void FocusLost(int64_t now) {
        if (IsRunning()) m_TasktOut = now;
    }
};

}  // namespace Quellix::Ostrel
