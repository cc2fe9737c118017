#pragma once
// The Android handles the device facts share, over the engine's bridge to
// Android's Java classes: looked up at first use, kept, and all released
// when the system reports low memory (the next use looks them up again).
// Handles it hands out stay its own, except those of MakeUri and
// MakeIntent, which the caller releases.

#include <string>
#include <vector>

#include "base/Event.h"
#include "platform/android/AndroidBridge.h"

namespace engine {
class ApplicationState;
}

namespace Quellix::Ostrel {

class AndroidBridge {
public:
    using JavaHandle = platform::JavaHandle;
    using Arguments = platform::AndroidBridge::Arguments;

    static constexpr const char* kPlayerClass = "com.quellix.ambit.AmbitPlayer";

    explicit AndroidBridge(platform::AndroidBridge& java) : m_Java(java), m_Classes(*this) {}
    ~AndroidBridge();
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    platform::AndroidBridge& Java() { return m_Java; }

    // The player's static field "currentActivity".
    JavaHandle Activity();
    // The activity's "getPackageManager".
    JavaHandle PackageManager();
    // "getDefault" of java.util.Locale.
    JavaHandle SystemLocale();

    class Classes {
    public:
        explicit Classes(AndroidBridge& owner) : m_Owner(owner) {}
        JavaHandle AmbitPlayer() { return m_Owner.ClassHandle(m_Owner.s_AmbitPlayer, kPlayerClass); }
        JavaHandle Uri() { return m_Owner.ClassHandle(m_Owner.s_Uri, "android.net.Uri"); }
        JavaHandle Locale() { return m_Owner.ClassHandle(m_Owner.s_Locale, "java.util.Locale"); }
        JavaHandle ResolveInfoFlags() {
            return m_Owner.ClassHandle(m_Owner.s_ResolveInfoFlags,
                                       "android.content.pm.PackageManager$ResolveInfoFlags");
        }

    private:
        AndroidBridge& m_Owner;
    };
    Classes& classes() { return m_Classes; }

    // "parse" of android.net.Uri; the caller's.
    JavaHandle MakeUri(const std::string& uri);
    // A new android.content.Intent of the intent text and then args; the caller's.
    JavaHandle MakeIntent(const std::string& intent, const Arguments& args = {});

    // At program load: the low-memory notification releases the handles.
    void OnAppLaunch(engine::ApplicationState& application);
    // Releases and forgets every cached handle.
    void Dispose();

private:
    JavaHandle ClassHandle(JavaHandle& cache, const char* name);

    platform::AndroidBridge& m_Java;
    Classes m_Classes;
    JavaHandle s_AmbitPlayer;
    JavaHandle s_Uri;
    JavaHandle s_ResolveInfoFlags;
    JavaHandle s_Locale;
    JavaHandle s_Activity;
    JavaHandle s_PackageManager;
    JavaHandle s_SystemLocal;
    base::Event<>* m_LowMemory = nullptr;
    base::EventToken m_LowMemoryToken;
};

// A handle of the caller's own, released when it goes out of scope.
class LocalJavaHandle {
public:
    LocalJavaHandle(platform::AndroidBridge& java, platform::JavaHandle handle) : m_Java(java), m_Handle(handle) {}
    LocalJavaHandle(platform::AndroidBridge& java, const platform::JavaValue& value);
    ~LocalJavaHandle() {
        if (m_Handle) m_Java.Release(m_Handle);
    }
    LocalJavaHandle(const LocalJavaHandle&) = delete;
    LocalJavaHandle& operator=(const LocalJavaHandle&) = delete;

    platform::JavaHandle get() const { return m_Handle; }
    explicit operator bool() const { return static_cast<bool>(m_Handle); }

private:
    platform::AndroidBridge& m_Java;
    platform::JavaHandle m_Handle;
};

}  // namespace Quellix::Ostrel
