#pragma once
// The device's system version, region and locale country, read from the
// native plug-ins (main thread). A failing native call throws after the
// Java class handle is given back.

#include <string>

namespace Quellix {

class SystemInfoUtility {
public:
    // The Android API level as decimal text, kept for the run; empty off Android.
    static const std::string& SystemVersion();
    // The plug-in's region code, kept once read; "US" when it answers none or empty.
    static const std::string& Region();
    // The locale's country, asked of the plug-in on every use.
    static std::string Country();

    // Forgets what was kept (a new device attached).
    static void Forget();
};

}  // namespace Quellix
