/*
 * Ties a Java class handle to the lifetime of a C++ object and turns the bridge's variant answers
 * into plain types. The destructor releases the handle through the stored bridge reference, so the
 * bridge must outlive the object.
 */
#include "framework/device/JavaClass.h"

#include "base/Exceptions.h"

#include <variant>

namespace Quellix {

// If FindClass throws, the object was never built and its destructor does not run, so no handle is
// released.
JavaClass::JavaClass(platform::AndroidBridge& bridge, std::string_view name)
    : bridge_(bridge), handle_(bridge.FindClass(name)) {}

JavaClass::~JavaClass() { bridge_.Release(handle_); }

void JavaClass::CallStatic(std::string_view method, const platform::AndroidBridge::Arguments& arguments) {
    bridge_.CallStatic(handle_, method, arguments);
}

std::string JavaClass::CallStaticText(std::string_view method, const platform::AndroidBridge::Arguments& arguments) {
    const platform::JavaValue value = bridge_.CallStatic(handle_, method, arguments);
    // An answer of another type also becomes the empty text, whereas GetStaticInt throws on a
    // mismatch.
    const std::string* const text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : std::string();
}

std::int32_t JavaClass::GetStaticInt(std::string_view field) {
    const platform::JavaValue value = bridge_.GetStatic(handle_, field);
    const std::int32_t* const number = std::get_if<std::int32_t>(&value);
    if (number == nullptr) throw base::InvalidCastException();
    return *number;
}

}  // namespace Quellix
