#pragma once
// The values that cross the Android bridge: Java null, the primitive kinds,
// strings, and handles on Java objects and classes.

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// A handle on a Java class or object of the bridge; 0 is none. A handle is
// the caller's until it gives it back with AndroidBridge::Release.
struct JavaHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(JavaHandle, JavaHandle) = default;
};

using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaHandle>;

inline bool IsJavaNull(const JavaValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace platform
