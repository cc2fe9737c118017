#pragma once
// A wait of a number of frames for a routine. It sets itself back when it
// finishes, so one object can be yielded again and again.

#include <cstdint>

#include "engine/routine/IEnumerator.h"

namespace Quellix::Ostrel {

class WaitForFrames : public engine::IEnumerator {
public:
    explicit WaitForFrames(int32_t nFrames) : m_Start(nFrames), m_Remaining(nFrames) {}

    // True while frames remain to wait.
    bool MoveNext() override {
        const int32_t remaining = m_Remaining--;
        if (remaining <= 0) m_Remaining = m_Start;
        return remaining > 0;
    }
    const engine::WaitInstruction& Current() const override;
    void Reset() override { m_Remaining = m_Start; }

    int32_t Start() const { return m_Start; }

private:
    int32_t m_Start;
    int32_t m_Remaining;
};

}  // namespace Quellix::Ostrel
