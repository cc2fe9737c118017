#pragma once
// The request a pooled input operation holds: its code and its table, the
// table shared with whoever queues it for sending.

#include <cstdint>
#include <memory>

#include "protocol/serialization/ParameterTable.h"

namespace Vornak::Common::Protocol {

struct OperationRequest {
    std::uint8_t OperationCode = 0;
    std::shared_ptr<DWebSockets::Serialization::ParameterTable> Parameters;
};

}  // namespace Vornak::Common::Protocol
