#pragma once
// The device's locale country and native region through the application's
// plug-in, or, where no plug-in answers (no Android bridge, a failing call),
// the engine's locale region (LC_ALL, LC_MESSAGES, LANG; "US" without one).

#include <string>

namespace Quellix::Location {

struct DeviceRegion {
    static std::string LocaleCountry();
    // "US" when the plug-in has none.
    static std::string NativeRegion();
};

}  // namespace Quellix::Location
