#pragma once
// A type that takes its state from a parsed JSON value (a map, list, text,
// number, bool or none, as JsonContainers.h describes).

#include <any>

namespace Quellix::Ostrel {

class IReadJson {
public:
    virtual ~IReadJson() = default;
    // True when the object took its state from the value.
    virtual bool ReadJson(const std::any& json) = 0;
};

}  // namespace Quellix::Ostrel
