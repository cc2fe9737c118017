/*
 * Draws query numbers from one atomic counter, where only uniqueness matters, and reads a
 * component's type record.
 */
#include "engine/object/ComponentTypeRecord.h"

#include "engine/object/Component.h"

namespace engine {

std::uint32_t detail::NextComponentQuery() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

ComponentTypeRecord& TypeRecordOf(const Component& c) { return *c.type_; }

}  // namespace engine
