#pragma once
// The device facts by numeric code, boxed: numbers as float (the time zone
// as double, in hours), texts as std::string, flags as bool; none for the
// disk figures, the markers and any unknown code.

#include <any>

#include "core/device/DeviceEnums.h"

namespace Quellix::Ostrel {

class DeviceFacts;

class DeviceDimensions {
public:
    // Of the process's facts (DeviceSpy).
    static std::any QueryValue(DeviceDimension dim);
    static std::any QueryValue(DeviceFacts& facts, DeviceDimension dim);
};

}  // namespace Quellix::Ostrel
