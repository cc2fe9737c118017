#pragma once
// The Android device of the desktop build: registers on a bridge the
// stand-ins of the classes the program calls, and holds what tests script
// and read back.
//
// Classes:
//  - com.quellix.ambitplugins.security.AndroidIdentity: static
//    getUniqueIdentifier(), a UUID made once and kept in the persistent folder;
//  - com.quellix.ambitplugins.utils.Region: static getRegion(),
//    getLocaleCountry(), from the locale;
//  - com.quellix.ambitplugins.enablefeature.EnableFeature: static
//    enableFeature(key), disableFeature(key), recorded;
//  - com.quellix.ambitplugins.utils.InstallReferrerTracker: made with a
//    com.quellix.ambitplugins.utils.InstallReferrerTrackerCallback, connect()
//    reports the configured outcome on a worker thread;
//  - android.os.Build$VERSION: static field SDK_INT;
//  - com.google.android.gms.ads.identifier.AdvertisingIdClient: static
//    getAdvertisingIdInfo(activity) with isLimitAdTrackingEnabled(), getId();
//  - the player class (kPlayerClass) with its static field currentActivity:
//    getContentResolver(), getSystemService("phone") with
//    getNetworkOperatorName(), getPackageManager() (resolveActivity gives the
//    browser's resolve info, whose loadLabel reads `browser`, or null without
//    one; getLaunchIntentForPackage(id) an intent for installedPackages);
//    android.net.Uri static parse(text); android.content.Intent(...);
//    android.content.pm.PackageManager$ResolveInfoFlags static of(flags);
//    android.provider.Settings$Secure static getString(resolver, "android_id");
//    java.util.Locale static getDefault() with getLanguage(),
//    getISO3Language(), getCountry().
// A method named in `failing` ("<class>.<method>") throws an
// AndroidJavaException instead. The registered classes call into the device:
// it outlives every use of them (a later device on the same bridge registers
// them afresh).

#include "engine/threads/ThreadGroup.h"
#include "platform/android/AndroidBridge.h"

namespace engine {
class FileService;
}

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform {

enum class InstallReferrerOutcome { Successful, NotSupported, Unavailable, Disconnected };

struct AndroidDeviceSettings {
    std::filesystem::path persistentDataPath;
    int apiLevel = 33;
    // Empty: from the locale (LC_ALL, LC_MESSAGES, LANG), failing to "US" and "en".
    std::string country;
    std::string language;
    std::string androidId = "0123456789abcdef";
    std::string carrier;
    // The app that opens web links; empty: none.
    std::string browser;
    std::string advertisingId = "00000000-0000-0000-0000-000000000000";
    bool limitAdTracking = false;
    InstallReferrerOutcome referrerOutcome = InstallReferrerOutcome::Successful;
    std::string referrerUrl = "utm_source=google-play&utm_medium=organic";
    std::set<std::string, std::less<>> failing;
    // What getLaunchIntentForPackage finds.
    std::set<std::string, std::less<>> installedPackages;
};

class AndroidDevice {
public:
    static constexpr const char* kPlayerClass = "com.quellix.ambit.AmbitPlayer";
    static constexpr const char* kIdentityFile = "android-identity.txt";

    AndroidDevice(AndroidBridge& bridge, engine::FileService& files, AndroidDeviceSettings settings);
    // Waits for the worker threads of connect().
    ~AndroidDevice();
    AndroidDevice(const AndroidDevice&) = delete;
    AndroidDevice& operator=(const AndroidDevice&) = delete;

    // "enable:<key>" and "disable:<key>", in call order.
    std::vector<std::string> featureCalls() const;
    // Waits for the outcomes of every connect() so far.
    void WaitForReferrer();

    const AndroidDeviceSettings& settings() const { return settings_; }

private:
    void RegisterPlugins();
    void RegisterSystem();
    void CheckFailing(std::string_view className, std::string_view method) const;
    std::string UniqueIdentifier();
    void Report(JavaHandle callback);

    AndroidBridge& bridge_;
    engine::FileService& files_;
    const AndroidDeviceSettings settings_;
    mutable std::mutex mutex_;
    std::vector<std::string> featureCalls_;
    engine::ThreadGroup workers_;
    JavaHandle activity_;
};

// The locale's country and language ("de_AT.UTF-8" gives "AT", "de"), failing to "US" and "en".
struct LocaleFacts {
    std::string country;
    std::string language;
    static LocaleFacts FromEnvironment();
    static LocaleFacts FromText(std::string_view locale);
};

}  // namespace platform
