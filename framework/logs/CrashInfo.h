#pragma once
// A crash record as the crash log accepts it from its folder (nothing in
// this program makes one), and its text form, one "name = value" a line.

#include "base/FieldTable.h"
#include "framework/logs/ICachedLogEntry.h"

#include <cstdint>
#include <string>

namespace Quellix::CrashLogger {

class CrashInfo : public ICachedLogEntry<std::int64_t> {
public:
    std::int64_t ID = 0;
    std::string ErrorDescription;
    std::string StackTrace;
    std::string BuildVersion;
    // Ticks of 100 ns.
    std::int64_t Date = 0;
    std::string DeviceID;
    std::string DeviceModel;
    std::string SystemName;
    std::string SystemVersion;
    std::int32_t VersionCode = 0;
    // Seconds.
    float TimeSinceSessionStart = 0;

    std::int64_t Key() const override { return ID; }
    std::string ToString() const;
};
VORNAK_FIELDS(CrashInfo, ID, ErrorDescription, StackTrace, BuildVersion, Date, DeviceID, DeviceModel, SystemName,
              SystemVersion, VersionCode, TimeSinceSessionStart)

}  // namespace Quellix::CrashLogger
