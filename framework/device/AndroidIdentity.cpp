/*
 * Reads the install identifier from a static Java method; SourceOn puts the call off until the
 * source is invoked, holding the bridge by reference.
 */
#include "framework/device/AndroidIdentity.h"

#include "framework/device/JavaClass.h"

namespace Quellix {

std::string AndroidIdentity::GetUniqueIdentifier(platform::AndroidBridge& bridge) {
    return JavaClass(bridge, kClassName).CallStaticText("getUniqueIdentifier");
}

UserIdentity::NativeSource AndroidIdentity::SourceOn(platform::AndroidBridge& bridge) {
    return [&bridge] { return GetUniqueIdentifier(bridge); };
}

}  // namespace Quellix
