#pragma once
// The maps of the analytics client: a record, its "custom" and
// "custom_dimensions" maps, a batch wrapper and every map parsed from JSON
// for the client are the core library's JSON object maps, text to boxed
// value (an empty std::any is none). They are shared handles: the pool takes
// a map back only from its last holder.

#include <any>
#include <vector>

#include "core/json/JsonContainers.h"

namespace Quellix::ZTR {

using RecordMap = Ostrel::JsonObjectPtr;
using RecordList = std::vector<RecordMap>;

// The map a boxed value holds, or nullptr.
inline const RecordMap* AsRecordMap(const std::any& value) { return Ostrel::AsJsonObject(value); }

}  // namespace Quellix::ZTR
