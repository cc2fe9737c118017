/*
 * Passes messages, user id and custom keys to the crash reporter, or just to the verbose log in
 * the base class. The device class holds back only log messages; the other calls go straight to
 * the SDK. The owner sets IsInitialized when the SDK is ready, but that alone sends nothing: the
 * next LogEvent does.
 */
#include "framework/analytics/CrashlyticsInternal.h"

#include "framework/ambit/Log.h"
#include "platform/analytics/MobileAnalyticsSdk.h"

namespace Quellix::Analytics {
namespace {

constexpr std::string_view kTag = "Crashlytics";

}  // namespace

void CrashlyticsInternal::LogEvent(const std::string& message) {
    Log::Verbose(kTag, "CrashlyticsInternal.LogEvent " + message);
}
void CrashlyticsInternal::OptOut() { Log::Verbose(kTag, "CrashlyticsInternal.OptOut"); }
void CrashlyticsInternal::SetUserId(const std::string& userId) {
    Log::Verbose(kTag, "CrashlyticsInternal.SetUserId " + userId);
}
void CrashlyticsInternal::SetCustomKey(const std::string& key, const std::string& value) {
    Log::Verbose(kTag, "CrashlyticsInternal.SetCustomKey " + key + "=" + value);
}

void MobileCrashlyticsInternal::LogEvent(const std::string& message) {
    if (!IsInitialized) {
        // Once the cache has been flushed, a message that finds IsInitialized false is dropped.
        if (!flushed_) _CachedCrashlyticsEvents.push_back(message);
        return;
    }
    // The current message goes ahead of the cached ones. With "a" and "b" waiting, the first ready
    // call with "c" writes c, a, b.
    sdk_.CrashLog(message);
    if (flushed_) return;
    for (const std::string& cached : _CachedCrashlyticsEvents) sdk_.CrashLog(cached);
    _CachedCrashlyticsEvents.clear();
    flushed_ = true;
}

void MobileCrashlyticsInternal::OptOut() { sdk_.SetCrashCollectionEnabled(false); }
void MobileCrashlyticsInternal::SetUserId(const std::string& userId) { sdk_.SetCrashUserId(userId); }
void MobileCrashlyticsInternal::SetCustomKey(const std::string& key, const std::string& value) {
    sdk_.SetCrashCustomKey(key, value);
}

}  // namespace Quellix::Analytics
