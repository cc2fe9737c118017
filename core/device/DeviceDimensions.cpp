/*
 * Translates a dimension code into one boxed device fact by a single switch over DeviceFacts. The
 * overload without facts passes in the process-wide ones, so both take the same path. Callers must
 * unbox with the exact type stored, because std::any_cast does not convert between float, double,
 * bool and std::string.
 */
#include "core/device/DeviceDimensions.h"

#include <string>

#include "base/TimeSpan.h"
#include "core/device/DeviceSpy.h"

namespace Quellix::Ostrel {

std::any DeviceDimensions::QueryValue(DeviceDimension dim) { return QueryValue(DeviceSpy::Facts(), dim); }

std::any DeviceDimensions::QueryValue(DeviceFacts& facts, DeviceDimension dim) {
    // Integers go through float too, which holds whole numbers exactly up to 16,777,216.
    const auto number = [](auto value) { return std::any(static_cast<float>(value)); };
    switch (dim) {
        // Only the leading component is reported; a version without components gives 0 instead of
        // an index past its end.
        case DeviceDimension::OSVersion: return number(facts.OSVersion().Length() > 0 ? facts.OSVersion()[0] : 0);
        case DeviceDimension::TotalRAM: return number(facts.TotalRAM());
        // Measured against the low-RAM threshold, not the total: with a threshold of 1953 and 500
        // MiB in use it gives 1453, and it turns negative once usage passes the threshold.
        case DeviceDimension::AvailRAM: return number(facts.LowRAMThreshold() - facts.CalcRAMUsageMiB());
        case DeviceDimension::PixelDensity: return number(facts.DPI());
        case DeviceDimension::ProcessorNum: return number(facts.Sources().System().processorCount);
        case DeviceDimension::ProcessorFreq: return number(facts.Sources().System().processorFrequency);
        case DeviceDimension::Timezone:
            // Both operands become double before the division, so part hours survive: an offset of
            // 5 h 30 min gives 5.5, not 5.
            return std::any(static_cast<double>(facts.TimezoneOffset().Ticks()) /
                            static_cast<double>(base::TimeSpan::TicksPerHour));
        case DeviceDimension::ThresholdRAM: return number(facts.LowRAMThreshold());
        case DeviceDimension::DisplayHz: return number(facts.ScreenRefreshHz());
        case DeviceDimension::AspectRatio: return number(facts.AspectRatio());
        case DeviceDimension::Processor: return std::any(facts.Sources().System().processorType);
        case DeviceDimension::GPUVendor: return std::any(facts.Sources().System().graphicsDeviceVendor);
        case DeviceDimension::GPUModel: return std::any(facts.Sources().System().graphicsDeviceName);
        case DeviceDimension::DeviceBrand: return std::any(facts.Brand());
        case DeviceDimension::DeviceModel: return std::any(facts.Model());
        case DeviceDimension::ReportedGeo: {
            const auto& country = facts.CountryISOString();
            // An absent country becomes an empty std::any, not an empty text.
            return country ? std::any(*country) : std::any();
        }
        case DeviceDimension::Is64Bit: return std::any(facts.Is64Bit());
        case DeviceDimension::IsTablet: return std::any(facts.IsTablet());
        case DeviceDimension::IsT1Graphics: return std::any(facts.IsT1Graphics());
        case DeviceDimension::IsBlueStacks: return std::any(facts.IsBlueStacks());
        default: return {};
    }
}

}  // namespace Quellix::Ostrel
