/*
 * Both lookups share FromPlugin, so they differ only in the question put to the plug-in and give
 * the same region when it has no answer.
 */
#include "framework/location/DeviceRegion.h"

#include "engine/system/SystemService.h"
#include "framework/device/AndroidPlatform.h"
#include "framework/device/SystemInfoUtility.h"

#include <exception>

namespace Quellix::Location {
namespace {

template <class Ask>
std::string FromPlugin(Ask ask) {
    if (AndroidPlatform::Bridge() != nullptr) {
        try {
            std::string answer = ask();
            // An empty answer counts as none and falls through to the engine's region, as an
            // exception does.
            if (!answer.empty()) return answer;
        } catch (const std::exception&) {
        }
    }
    return engine::SystemInfo::region();
}

}  // namespace

std::string DeviceRegion::LocaleCountry() {
    return FromPlugin([] { return SystemInfoUtility::Country(); });
}

std::string DeviceRegion::NativeRegion() {
    return FromPlugin([] { return SystemInfoUtility::Region(); });
}

}  // namespace Quellix::Location
