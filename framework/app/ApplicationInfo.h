#pragma once
// The application's static facts, filled once at start (main thread).

#include <cstdint>
#include <functional>
#include <string>

namespace Quellix {

class BuildInfo {
public:
    static bool IsDebugBuild();
};

class UserIdentity {
public:
    // The native install identifier, cached once read. A failure of the
    // native call propagates to the caller.
    static const std::string& UniqueIdentifier();

    using NativeSource = std::function<std::string()>;
    // Where the native identifier comes from (the device's plug-in); without
    // one the identifier is empty. Also clears the cache.
    static void SetNativeSource(NativeSource source);
};

class ApplicationInfo {
public:
    static const std::string& AppName() { return appName_; }
    static const std::string& Version() { return version_; }
    static const std::string& Udid() { return udid_; }
    static std::int32_t VersionCode() { return versionCode_; }

    // From the engine's application facts, the device identifier and the
    // global context's player settings. A failing identifier is logged and
    // leaves Udid empty: start-up goes on.
    static void AutoSetup();

private:
    static inline std::string appName_;
    static inline std::string version_;
    static inline std::string udid_;
    static inline std::int32_t versionCode_ = 0;
};

}  // namespace Quellix
