#pragma once
// One message's operation code and parameter table, as the serializer writes
// and reads it. Requests and tables are shared, not copied: the serializer
// only reads the table it is handed.

#include <cstdint>
#include <memory>

#include "protocol/serialization/ParameterTable.h"

namespace DWebSockets::Serialization {

struct OperationRequest {
    std::uint8_t OperationCode = 0;
    // None until the creator assigns one; the serializer requires a table.
    std::shared_ptr<ParameterTable> Parameters;
};

}  // namespace DWebSockets::Serialization
