#pragma once
// Checks that a received parameter table holds the keys an operation or
// state event needs. Never fails: a missing table is simply invalid.

#include <cstdint>

#include "protocol/serialization/ParameterTable.h"

namespace Vornak::Common {

class ClientValidator {
public:
    using ParameterTable = DWebSockets::Serialization::ParameterTable;

    ClientValidator() = delete;

    // The table holds the key with a non-null value.
    static bool IsParameterDataValid(const ParameterTable* data, std::uint8_t key);
    // Keys 1 and 2.
    static bool IsNewStateEventDataValid(const ParameterTable* data);
    // Key 1.
    static bool IsInstantiateOperationDataValid(const ParameterTable* data);
    // Keys 1 and 2.
    static bool IsDestroyOperationDataValid(const ParameterTable* data);
    // Key 1 unless missingObjectIDAllowed, key 2, key 3 unless nullParamsAllowed.
    static bool IsRPCDataValid(const ParameterTable* data, bool nullParamsAllowed, bool missingObjectIDAllowed);
};

}  // namespace Vornak::Common
