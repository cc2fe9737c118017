/*
 * Hashes a routine key by whichever kind of value it holds, with 0 for the none key.
 */
#include "core/routines/RoutineKey.h"

#include <cstdint>

#include "core/collections/Hashing.h"
#include "core/collections/TextHash.h"

namespace Quellix::Ostrel {

int32_t RoutineKey::GetHashCode() const {
    if (const auto* text = Text()) return HashText(*text);
    // The id is asked of the handle, not of the object behind it.
    if (const auto* contract = Contract()) return contract->instanceId();
    if (const auto* owner = std::get_if<OwnerKey>(&m_Key)) {
        return Hashing::HashInt64(static_cast<int64_t>(reinterpret_cast<uintptr_t>(owner->owner)));
    }
    return 0;
}

}  // namespace Quellix::Ostrel
