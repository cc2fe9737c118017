/*
 * Reads the device identifier through a static Java call and offers that read as a source for
 * UserIdentity.
 */
#include "framework/app/AndroidIdentity.h"

#include <string>
#include <variant>

namespace Quellix {

std::string AndroidIdentity::GetUniqueIdentifier(platform::AndroidBridge& bridge) {
    const platform::JavaHandle javaClass = bridge.FindClass(kClassName);
    // Releases the class handle on every way out, including an exception from CallStatic.
    struct ReleaseOnExit {
        platform::AndroidBridge& bridge;
        platform::JavaHandle handle;
        ~ReleaseOnExit() { bridge.Release(handle); }
    } release{bridge, javaClass};
    const platform::JavaValue value = bridge.CallStatic(javaClass, "getUniqueIdentifier");
    const std::string* const text = std::get_if<std::string>(&value);
    // A result that is not a string, such as a Java null, counts as no identifier.
    return text != nullptr ? *text : std::string();
}

UserIdentity::NativeSource AndroidIdentity::SourceOn(platform::AndroidBridge& bridge) {
    // The source holds the bridge by reference, so the bridge must outlive it.
    return [&bridge] { return GetUniqueIdentifier(bridge); };
}

}  // namespace Quellix
