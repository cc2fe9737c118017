#pragma once
// A wait that a caller steps by hand, once a frame: frames, or real time.
// Once it has reported done, the next step starts a new wait of the same
// length; Restart starts one now.

#include <cstdint>

#include "core/time/TimeInterval.h"
#include "engine/routine/IEnumerator.h"

namespace Quellix::Ostrel {

class RestWait final : public engine::IEnumerator {
public:
    explicit RestWait(TimeInterval length) : m_Length(length) {}

    // True while waiting.
    bool MoveNext() override;
    const engine::WaitInstruction& Current() const override;
    void Reset() override { m_Started = false; }
    void Restart();

private:
    TimeInterval m_Length;
    bool m_Started = false;
    int64_t m_FramesLeft = 0;
    double m_Until = 0.0;  // real seconds since start-up
};

}  // namespace Quellix::Ostrel
