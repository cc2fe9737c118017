/*
 * Decides whether a received table may be read, before any key is used. The checks for whole
 * operations all come down to IsParameterDataValid, joined with short-circuit logic, so a null
 * table or the first unusable key ends the check. Only presence is tested: a value of an
 * unexpected type still passes.
 */
#include "protocol/net/ClientValidator.h"

#include "protocol/net/ParameterKeys.h"

namespace Vornak::Common {

using Codes::ParameterKeys;

bool ClientValidator::IsParameterDataValid(const ParameterTable* data, std::uint8_t key) {
    if (data == nullptr) return false;
    const auto* value = data->Find(key);
    // A key that is present but holds null counts the same as an absent key.
    return value != nullptr && !value->IsNull();
}

bool ClientValidator::IsNewStateEventDataValid(const ParameterTable* data) {
    return data != nullptr && IsParameterDataValid(data, ParameterKeys::objectID) &&
           IsParameterDataValid(data, ParameterKeys::timestamp);
}

bool ClientValidator::IsInstantiateOperationDataValid(const ParameterTable* data) {
    return data != nullptr && IsParameterDataValid(data, ParameterKeys::objectID);
}

// Shares the state event's rule, so a change there also changes which destroy operations pass.
bool ClientValidator::IsDestroyOperationDataValid(const ParameterTable* data) { return IsNewStateEventDataValid(data); }

// With both flags true, a table holding just key 2, as SendSignal builds, is valid.
bool ClientValidator::IsRPCDataValid(const ParameterTable* data, bool nullParamsAllowed, bool missingObjectIDAllowed) {
    return data != nullptr && (missingObjectIDAllowed || IsParameterDataValid(data, ParameterKeys::objectID)) &&
           IsParameterDataValid(data, ParameterKeys::timestamp) &&
           (nullParamsAllowed || IsParameterDataValid(data, ParameterKeys::payload));
}

}  // namespace Vornak::Common
