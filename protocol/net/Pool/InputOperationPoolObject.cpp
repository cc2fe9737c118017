/*
 * Keeps an input operation's request ready for reuse and works out from a tick count whether its
 * lease still runs. CreateNewObject prepares code and table, Activate starts the lease, and it
 * ends through Deactivate or when IsInUse notices that the time is up.
 */
#include "protocol/net/Pool/InputOperationPoolObject.h"

#include <utility>

#include "protocol/net/OperationCodes.h"
#include "protocol/net/ParameterKeys.h"

namespace Vornak::Common::Pool {

using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;

InputOperationPoolObject::InputOperationPoolObject(std::int32_t usingTimeMs, IntegerMillisecondsDelegate tickCount)
    : tickCount_(std::move(tickCount)), _usingTimeMs(usingTimeMs) {}

std::unique_ptr<InputOperationPoolObject> InputOperationPoolObject::CreateNewObject(
    std::int32_t usingTimeMs, IntegerMillisecondsDelegate tickCount) {
    auto element = std::make_unique<InputOperationPoolObject>(usingTimeMs, std::move(tickCount));
    element->OpRequest.OperationCode = static_cast<std::uint8_t>(Codes::OperationCodes::input);
    // The constructor leaves the table pointer null, so this must run before the element is handed
    // out.
    element->ReplaceParameters();
    return element;
}

void InputOperationPoolObject::ReplaceParameters() {
    // The keys stay in place from here on, so they travel as 1, 2, 3.
    OpRequest.Parameters = std::make_shared<ParameterTable>(ParameterTable{
        {Codes::ParameterKeys::objectID, TypedValue(std::int32_t{0})},
        {Codes::ParameterKeys::timestamp, TypedValue(std::int32_t{0})},
        {Codes::ParameterKeys::payload, TypedValue()},
    });
}

// Expiry happens here, on being asked; no timer runs. With a lease of 100 ms begun at tick
// 2147483600, a wrapped tick of -2147483646 gives 50 elapsed, still in use.
bool InputOperationPoolObject::IsInUse() {
    if (!_isInUse) return false;
    // Tick counts wrap: the lease is the difference in wrapping 32-bit arithmetic.
    const auto elapsed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(tickCount_()) - static_cast<std::uint32_t>(_useStartTime));
    // Strictly less: at exactly the lease time the element is free.
    if (elapsed < _usingTimeMs) return true;
    _isInUse = false;
    return false;
}

// Calling this on an element already in use restarts its lease from now.
void InputOperationPoolObject::Activate() {
    _isInUse = true;
    _useStartTime = tickCount_();
}

void InputOperationPoolObject::Deactivate() { _isInUse = false; }

}  // namespace Vornak::Common::Pool
