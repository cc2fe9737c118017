#pragma once
// A reusable input operation (code 2), leased for a fixed time from its
// activation by the system's millisecond tick count. The peer holds a queued
// table until its receive loop writes it, and nothing reports that back, so
// the lease is what keeps a table from being refilled before it is written.

#include <cstdint>
#include <memory>

#include "protocol/net/IntegerMillisecondsDelegate.h"
#include "protocol/net/Pool/IPoolable.h"
#include "protocol/net/Protocol/OperationRequest.h"

namespace Vornak::Common::Pool {

class InputOperationPoolObject : public IPoolable {
public:
    // `tickCount` is the system's wrapping millisecond tick count.
    InputOperationPoolObject(std::int32_t usingTimeMs, IntegerMillisecondsDelegate tickCount);

    // A new element whose table holds, in this order, key 1 = 0, key 2 = 0
    // (32-bit integers) and key 3 = null.
    static std::unique_ptr<InputOperationPoolObject> CreateNewObject(std::int32_t usingTimeMs,
                                                                     IntegerMillisecondsDelegate tickCount);

    // False when not activated; once the lease has run out, clears the flag and answers false.
    bool IsInUse() override;
    virtual void Activate();
    virtual void Deactivate();

    Protocol::OperationRequest OpRequest;
    // The same table as OpRequest's.
    const std::shared_ptr<DWebSockets::Serialization::ParameterTable>& Parameters() const {
        return OpRequest.Parameters;
    }

    // A table in the element's key order, for when the old one is still held
    // by the peer after the lease ran out.
    void ReplaceParameters();

private:
    IntegerMillisecondsDelegate tickCount_;
    bool _isInUse = false;
    std::int32_t _useStartTime = 0;
    std::int32_t _usingTimeMs;
};

}  // namespace Vornak::Common::Pool
