#pragma once
// One error report: its description and additional info, keyed by the UTC
// time of the report in ticks of 100 ns.

#include "base/FieldTable.h"
#include "framework/logs/ICachedLogEntry.h"

#include <cstdint>
#include <string>

namespace Quellix {

class ErrorLogInfo : public ICachedLogEntry<std::int64_t> {
public:
    std::int64_t ID = 0;
    std::string Description;
    std::string AdditionalInfo;

    std::int64_t Key() const override { return ID; }
    // "[ErrorLogInfo] {0} | {1} | {2}".
    std::string ToString() const;
};
VORNAK_FIELDS(ErrorLogInfo, ID, Description, AdditionalInfo)

}  // namespace Quellix
