#pragma once
// The generic containers that JSON readers build: a JSON object is a shared
// string-keyed HashMap of values, a JSON array a shared list of values. Values
// are std::any: empty for null, or bool, int64_t, double, std::string, a
// JsonObjectPtr or a JsonArrayPtr (the package adapter also hands out UTC
// base::DateTime values). Containers are shared, as the readers' callers may
// hand in pooled ones through the facade's makers.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/collections/HashMap.h"
#include "core/json/JsonShared.h"

namespace Quellix::Ostrel {

using JsonObject = HashMap<std::string, std::any>;
using JsonArray = std::vector<std::any>;
using JsonObjectPtr = JsonShared<JsonObject>;
using JsonArrayPtr = JsonShared<JsonArray>;

// Makers: a new container with room for `capacity` members or elements.
using JsonObjMakerFn = std::function<JsonObjectPtr(int32_t capacity)>;
using JsonArrMakerFn = std::function<JsonArrayPtr(int32_t capacity)>;

// The map held by a parsed value, or nullptr when it holds none.
inline const JsonObjectPtr* AsJsonObject(const std::any& value) {
    const auto* map = std::any_cast<JsonObjectPtr>(&value);
    return map != nullptr && *map != nullptr ? map : nullptr;
}
inline const JsonArrayPtr* AsJsonArray(const std::any& value) {
    const auto* list = std::any_cast<JsonArrayPtr>(&value);
    return list != nullptr && *list != nullptr ? list : nullptr;
}

}  // namespace Quellix::Ostrel
