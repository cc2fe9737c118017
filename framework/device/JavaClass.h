#pragma once
// A handle on a Java class of the Android bridge, given back when it goes
// (also when a call on it throws). Static calls that answer with text give
// the empty text for Java null.

#include "platform/android/AndroidBridge.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellix {

class JavaClass {
public:
    // Throws the bridge's AndroidJavaException for an unknown class.
    JavaClass(platform::AndroidBridge& bridge, std::string_view name);
    ~JavaClass();
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    void CallStatic(std::string_view method, const platform::AndroidBridge::Arguments& arguments = {});
    std::string CallStaticText(std::string_view method, const platform::AndroidBridge::Arguments& arguments = {});
    // InvalidCastException when the field does not hold a 32-bit integer.
    std::int32_t GetStaticInt(std::string_view field);

private:
    platform::AndroidBridge& bridge_;
    platform::JavaHandle handle_;
};

}  // namespace Quellix
