/*
 * Answers questions about the device from the engine and, for the API level, from Java. Type and
 * name are kept in one shared Facts object until Forget resets it, while the API level is asked
 * for anew on each call.
 */
#include "framework/device/DeviceInfoUtility.h"

#include "engine/application/Application.h"
#include "engine/system/SystemService.h"
#include "framework/device/AndroidPlatform.h"
#include "framework/device/JavaClass.h"

#include <algorithm>
#include <cctype>

namespace Quellix {
namespace {

struct Facts {
    // Editor doubles as the mark for "not settled yet".
    DeviceType type = DeviceType::Editor;
    std::string name;
};

Facts& TheFacts() {
    static Facts facts;
    return facts;
}

// Takes its own copy to lower the case, so that "iPad7,3" is searched as "ipad7,3" and gives iPad.
// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF.
DeviceType AppleDeviceType(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("ipad") != std::string::npos) return DeviceType::iPad;
    if (name.find("iphone") != std::string::npos) return DeviceType::iPhone;
    if (name.find("ipod") != std::string::npos) return DeviceType::iPod;
    return DeviceType::Unknown;
}

}  // namespace

DeviceType DeviceInfoUtility::GetDeviceType() {
    Facts& facts = TheFacts();
    // Off iOS and Android the type stays Editor, so the switch runs again on each call with the
    // same result. An Apple model that matches nothing is kept as Unknown and not looked up again.
    if (facts.type != DeviceType::Editor) return facts.type;
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer:
            facts.type = AppleDeviceType(engine::SystemInfo::deviceModel());
            break;
        case engine::RuntimePlatform::Android: facts.type = DeviceType::Android; break;
        default: break;
    }
    return facts.type;
}

const std::string& DeviceInfoUtility::GetDeviceName() {
    Facts& facts = TheFacts();
    // An empty name means it has not been read; off Android it stays empty.
    if (facts.name.empty() && AndroidPlatform::IsAndroid()) facts.name = engine::SystemInfo::deviceModel();
    return facts.name;
}

std::int32_t DeviceInfoUtility::GetDeviceAPILevel() {
    if (!AndroidPlatform::IsAndroid()) return -1;
    return JavaClass(AndroidPlatform::RequireBridge(), "android.os.Build$VERSION").GetStaticInt("SDK_INT");
}

void DeviceInfoUtility::Forget() { TheFacts() = Facts(); }

}  // namespace Quellix
