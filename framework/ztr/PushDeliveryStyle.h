#pragma once
// How push messages reach the player, as the records report it.

#include <cstdint>
#include <string_view>

#include "base/FieldTable.h"

namespace Quellix::ZTR {

enum class PushDeliveryStyle : int32_t {
    Disabled = 0,
    Quietly = 1,
    Prominently = 2,
};
VORNAK_ENUM_NAMES(PushDeliveryStyle, Disabled, Quietly, Prominently)

class PushDeliveryStyles {
public:
    // The text of the "push_status" column.
    static constexpr std::string_view ToValue(PushDeliveryStyle style) {
        switch (style) {
            case PushDeliveryStyle::Prominently: return "Enabled (prominent)";
            case PushDeliveryStyle::Quietly: return "Enabled (delivered quietly)";
            default: return "Disabled";
        }
    }
};

}  // namespace Quellix::ZTR
