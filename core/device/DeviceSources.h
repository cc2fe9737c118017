#pragma once
// Where the device facts come from: the running engine's figures (its
// system facts, screen, profiler counters), the file system and the clock.
// Each read goes to the engine current at the time of the call. Tests
// derive and answer what they script.

#include <cstdint>
#include <optional>
#include <string>

#include "base/DateTime.h"
#include "base/TimeSpan.h"
#include "engine/system/SystemFacts.h"

namespace Quellix::Ostrel {

class DeviceSources {
public:
    virtual ~DeviceSources() = default;

    virtual engine::SystemFacts System() const;
    // Pixels of the current orientation.
    virtual int ScreenWidth() const;
    virtual int ScreenHeight() const;
    virtual float ScreenDpi() const;
    // Of the current display mode; 0 when unknown.
    virtual int ScreenRefreshRate() const;
    virtual bool Is64BitOperatingSystem() const { return sizeof(void*) == 8; }
    // Bytes the process has reserved.
    virtual int64_t TotalReservedMemory() const;
    // The runtime samplers' latest system-memory sample in bytes, none
    // without samplers or before their first sample.
    virtual std::optional<int64_t> SampleSystemRAM() const;
    virtual bool DirectoryExists(const std::string& path) const;
    // The local time zone's offset from UTC at that instant.
    virtual base::TimeSpan LocalUtcOffset(const base::DateTime& utc) const;
};

}  // namespace Quellix::Ostrel
