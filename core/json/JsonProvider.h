#pragma once
// The back ends of the JSON facade.

#include <cstdint>

#include "base/FieldTable.h"

namespace Quellix::Ostrel {

enum class JsonProvider : int32_t {
    None = 0,         // no JSON: text passes through, objects as their plain text form
    LeanJson = 1,     // the core library's own reader and writer; the initial value
    PackageJson = 2,  // the JSON package, through JsonPackageAuthority
    EngineJson = 3,   // the engine's JSON utility
    Default = 4,      // obsolete; served by LeanJson like any value not listed
};

VORNAK_ENUM_NAMES(JsonProvider, None, LeanJson, PackageJson, EngineJson, Default)

}  // namespace Quellix::Ostrel
