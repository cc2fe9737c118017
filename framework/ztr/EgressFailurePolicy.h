#pragma once
// What the queue does with its records when they cannot go out: flag 1
// writes the queue to a spool file, flag 2 takes the records out of it.

#include <cstdint>

#include "base/FieldTable.h"

namespace Quellix::ZTR {

enum class EgressFailurePolicy : int32_t {
    KeepInQueue = 0,
    BlitToDisk = 1,
    ReleaseFromQueue = 2,
    OffloadToDisk = 3,
    Default = 3,
};
VORNAK_ENUM_NAMES(EgressFailurePolicy, KeepInQueue, BlitToDisk, ReleaseFromQueue, OffloadToDisk, Default)

constexpr bool WritesToDisk(EgressFailurePolicy policy) { return (static_cast<int32_t>(policy) & 1) != 0; }
constexpr bool TakesFromQueue(EgressFailurePolicy policy) { return (static_cast<int32_t>(policy) & 2) != 0; }

}  // namespace Quellix::ZTR
