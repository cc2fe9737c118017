#pragma once
// The routine as the engine runs it: an enumerator. MoveNext advances it and
// answers whether it goes on; Current is the wait before the next step
// (WaitInstruction). Write one by hand, or as a C++ coroutine (Routine).

#include "engine/routine/WaitInstruction.h"

namespace engine {

class IEnumerator {
public:
    virtual ~IEnumerator() = default;

    virtual bool MoveNext() = 0;
    virtual const WaitInstruction& Current() const = 0;
    // Back to the start; enumerators that cannot do it raise the runtime's
    // not-supported error (the default).
    virtual void Reset();
};

// An enumerator that waits while keepWaiting holds; its Current is always none.
class CustomYieldInstruction : public IEnumerator {
public:
    virtual bool keepWaiting() = 0;

    bool MoveNext() final { return keepWaiting(); }
    const WaitInstruction& Current() const final;
};

}  // namespace engine
