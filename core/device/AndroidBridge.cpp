/*
 * Looks up Java classes and objects on first use and keeps their handles until Dispose releases
 * them. The class handles feed the object lookups, and PackageManager goes through Activity.
 * OnAppLaunch ties Dispose to the low-memory event, so a kept handle can be emptied between two
 * calls.
 */
#include "core/device/AndroidBridge.h"

#include <utility>
#include <variant>

#include "engine/application/ApplicationState.h"

namespace Quellix::Ostrel {

namespace {

platform::JavaHandle HandleOf(const platform::JavaValue& value) {
    // A value of another kind gives an empty handle instead of throwing.
    const auto* handle = std::get_if<platform::JavaHandle>(&value);
    return handle == nullptr ? platform::JavaHandle{} : *handle;
}

}  // namespace

LocalJavaHandle::LocalJavaHandle(platform::AndroidBridge& java, const platform::JavaValue& value)
    : m_Java(java), m_Handle(HandleOf(value)) {}

AndroidBridge::~AndroidBridge() {
    // The listener captures this, so it must go before the object does; the event must still exist
    // here.
    if (m_LowMemory != nullptr) m_LowMemory->Remove(m_LowMemoryToken);
    Dispose();
}

AndroidBridge::JavaHandle AndroidBridge::ClassHandle(JavaHandle& cache, const char* name) {
    // An empty result is not treated as cached, so the next call tries again.
    if (!cache) cache = m_Java.FindClass(name);
    return cache;
}

AndroidBridge::JavaHandle AndroidBridge::Activity() {
    if (!s_Activity) s_Activity = HandleOf(m_Java.GetStatic(m_Classes.AmbitPlayer(), "currentActivity"));
    return s_Activity;
}

AndroidBridge::JavaHandle AndroidBridge::PackageManager() {
    if (!s_PackageManager) s_PackageManager = HandleOf(m_Java.Call(Activity(), "getPackageManager"));
    return s_PackageManager;
}

AndroidBridge::JavaHandle AndroidBridge::SystemLocale() {
    if (!s_SystemLocal) s_SystemLocal = HandleOf(m_Java.CallStatic(m_Classes.Locale(), "getDefault"));
    return s_SystemLocal;
}

AndroidBridge::JavaHandle AndroidBridge::MakeUri(const std::string& uri) {
    return HandleOf(m_Java.CallStatic(m_Classes.Uri(), "parse", {uri}));
}

AndroidBridge::JavaHandle AndroidBridge::MakeIntent(const std::string& intent, const Arguments& args) {
    const LocalJavaHandle intentClass(m_Java, m_Java.FindClass("android.content.Intent"));
    // The intent text comes first: args {a, b} become {intent, a, b}.
    Arguments all{intent};
    all.insert(all.end(), args.begin(), args.end());
    return m_Java.NewObject(intentClass.get(), all);
}

void AndroidBridge::OnAppLaunch(engine::ApplicationState& application) {
    // A repeated call moves the subscription instead of adding a second one.
    if (m_LowMemory != nullptr) m_LowMemory->Remove(m_LowMemoryToken);
    m_LowMemory = &application.lowMemory;
    m_LowMemoryToken = m_LowMemory->Add([this] { Dispose(); });
}

void AndroidBridge::Dispose() {
    for (JavaHandle* cached :
         {&s_AmbitPlayer, &s_Uri, &s_ResolveInfoFlags, &s_Locale, &s_Activity, &s_PackageManager, &s_SystemLocal}) {
        // The slot is emptied as its handle is taken, so a second Dispose releases nothing twice.
        if (*cached) m_Java.Release(std::exchange(*cached, JavaHandle{}));
    }
}

}  // namespace Quellix::Ostrel
