#pragma once
// What the client peers deliver for every received operation and state event.

#include <cstdint>
#include <memory>
#include <utility>

#include "protocol/serialization/ParameterTable.h"

namespace Vornak::Common {

struct OperationResponse {
    std::uint8_t OperationCode = 0;
    // May be missing; the validators treat a missing table as invalid.
    std::shared_ptr<DWebSockets::Serialization::ParameterTable> Parameters;

    OperationResponse() = default;
    OperationResponse(std::uint8_t operationCode,
                      std::shared_ptr<DWebSockets::Serialization::ParameterTable> parameters)
        : OperationCode(operationCode), Parameters(std::move(parameters)) {}

    void SetParameters(std::shared_ptr<DWebSockets::Serialization::ParameterTable> parameters) {
        Parameters = std::move(parameters);
    }
};

}  // namespace Vornak::Common
