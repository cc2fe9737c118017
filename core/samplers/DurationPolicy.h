#pragma once

#include <cstdint>

namespace Quellix::Ostrel {

// Whether a timer's duration leaves out the time the application spent without focus.
enum class DurationPolicy : int32_t {
    IgnoreMultitask = 0,
    IncludeMultitask = 1,
    Default = IgnoreMultitask,
};

}  // namespace Quellix::Ostrel
