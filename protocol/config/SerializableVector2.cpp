/*
 * Formats the vector for text output, with both numbers going through base::ToString.
 */
#include "protocol/config/SerializableVector2.h"

#include "base/NumberFormat.h"

namespace Vornak::Common::Serialization {

std::string SerializableVector2::ToString() const { return "[" + base::ToString(x) + ", " + base::ToString(y) + "]"; }

}  // namespace Vornak::Common::Serialization
