#pragma once
// The processor architectures and the numeric codes of the device facts.

#include <cstdint>

namespace Quellix::Ostrel {

enum class ABI : int32_t {
    ARMv7 = 0,
    ARM64 = 1,
    x86 = 2,
    x86_64 = 3,
    ARM = 0,
    ARM32 = 0,
    ARMv8 = 1,
};

// Bit 31 marks the numeric dimensions; each dimension has one bit of its own.
enum class DeviceDimension : int32_t {
    None = 0,
    Continuous = static_cast<int32_t>(0x80000000u),
    OSVersion = static_cast<int32_t>(0x80000001u),
    TotalRAM = static_cast<int32_t>(0x80000002u),
    AvailRAM = static_cast<int32_t>(0x80000004u),
    TotalDisk = static_cast<int32_t>(0x80000008u),
    AvailDisk = static_cast<int32_t>(0x80000010u),
    PixelDensity = static_cast<int32_t>(0x80000020u),
    ProcessorNum = static_cast<int32_t>(0x80000040u),
    ProcessorFreq = static_cast<int32_t>(0x80000080u),
    Timezone = static_cast<int32_t>(0x80000100u),
    Processor = 0x200,
    Is64Bit = 0x400,
    DeviceBrand = 0x800,
    DeviceModel = 0x1000,
    IsBlueStacks = 0x200000,
    IsTablet = 0x2000,
    IsT1Graphics = 0x4000,
    GPUVendor = 0x8000,
    GPUModel = 0x10000,
    ReportedGeo = 0x20000,
    ThresholdRAM = static_cast<int32_t>(0x80040000u),
    DisplayHz = static_cast<int32_t>(0x80080000u),
    AspectRatio = static_cast<int32_t>(0x80100000u),
};

}  // namespace Quellix::Ostrel
