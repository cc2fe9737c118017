#pragma once
// The networks' type bits; every event is sent with a mask of them. Values
// are configuration data.

#include "base/FieldTable.h"

#include <cstdint>

namespace Quellix::Analytics {

enum class QxAnalyticsNetworkType : std::int32_t {
    QxSessionLog = 1,
    Tenjin = 4,
    Firebase = 8,
    ZelkorCloud = 16,
    NoTenjinAndQxLogs = 24,
    NoTenjin = 25,
    NoQxLogs = 28,
    All = 29,
};
VORNAK_ENUM_NAMES(QxAnalyticsNetworkType, QxSessionLog, Tenjin, Firebase, ZelkorCloud, NoTenjinAndQxLogs, NoTenjin,
                  NoQxLogs, All)

// True when the mask holds any of the network's bits.
constexpr bool Selects(QxAnalyticsNetworkType mask, QxAnalyticsNetworkType network) {
    return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(network)) != 0;
}

}  // namespace Quellix::Analytics
