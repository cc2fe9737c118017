#pragma once
// Where the framework's files live: all inside the persistent data folder.

#include <string>
#include <string_view>

namespace Quellix {

class Paths {
public:
    static std::string RootDirectory();
    static std::string ConfigCachePath();            // "baboy"
    static std::string AppUpdateConfigCachePath();   // "QxAppUpdate"
    static std::string CrossPromoConfigCachePath();  // "CrossPromo"
    static constexpr std::string_view ErrorDirectoryCacheName = "Errors";
    static constexpr std::string_view CrashDirectoryCacheName = "Crashes";
    static std::string Combine(std::string_view directory, std::string_view file);
};

}  // namespace Quellix
