/*
 * Checks simulated Android classes by calling them through the bridge. Constructing an
 * AndroidDevice makes its classes available on the given bridge, and its settings decide what they
 * answer, so a test fills in the settings, builds the device and then calls by class and method
 * name. The fixture supplies the bridge and a temporary folder that holds the stored identity.
 * Tests release the handles they obtain; where these are counted at the end, the single one left
 * belongs to the device.
 */
#include "platform/android/AndroidDevice.h"

#include "engine/files/FileService.h"
#include "platform/android/AndroidJavaException.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

using engine::testing::TemporaryFolder;

class AndroidDeviceTest : public ::testing::Test {
protected:
    // Fixed values for country, language and carrier keep the results independent of the machine
    // that runs the tests.
    AndroidDeviceSettings Settings() {
        AndroidDeviceSettings settings;
        settings.persistentDataPath = folder_.path() / "persistent";
        settings.country = "AT";
        settings.language = "de";
        settings.carrier = "Carrier One";
        return settings;
    }

    // Wraps a static call that returns text, so that a test handles no class handle of its own.
    // The handle is released on both ways out, which keeps the counts at the end of the tests
    // exact.
    std::string CallStaticText(const char* className, const char* method,
                               const AndroidBridge::Arguments& arguments = {}) {
        const JavaHandle javaClass = bridge_.FindClass(className);
        JavaValue value;
        try {
            value = bridge_.CallStatic(javaClass, method, arguments);
        } catch (...) {
            // Without this release, the calls that are expected to throw would each leave a live
            // handle behind.
            bridge_.Release(javaClass);
            throw;
        }
        bridge_.Release(javaClass);
        // A Java null holds no string, so std::get would throw; the marker text lets a comparison
        // fail readably instead.
        return IsJavaNull(value) ? "<null>" : std::get<std::string>(value);
    }

    TemporaryFolder folder_;
    engine::FileService files_;
    AndroidBridge bridge_;
};

TEST_F(AndroidDeviceTest, IdentityIsMadeOnceAndKeptInThePersistentFolder) {
    std::string first;
    {
        // The inner scope ends this device, so the next one has to take the identifier from the
        // folder and not from memory.
        AndroidDevice device(bridge_, files_, Settings());
        first = CallStaticText("com.quellix.ambitplugins.security.AndroidIdentity", "getUniqueIdentifier");
        // The text form of a UUID: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(first.size(), 36u);
        EXPECT_EQ(CallStaticText("com.quellix.ambitplugins.security.AndroidIdentity", "getUniqueIdentifier"), first);
    }
    AndroidDevice again(bridge_, files_, Settings());
    EXPECT_EQ(CallStaticText("com.quellix.ambitplugins.security.AndroidIdentity", "getUniqueIdentifier"), first);

    // A damaged file gives a new identifier, kept from then on.
    files_.Replace(folder_.path() / "persistent" / AndroidDevice::kIdentityFile, "not a uuid");
    const std::string remade =
        CallStaticText("com.quellix.ambitplugins.security.AndroidIdentity", "getUniqueIdentifier");
    EXPECT_NE(remade, first);
    EXPECT_EQ(remade.size(), 36u);
    // Asking again shows that the replacement is kept and not made anew by each call.
    EXPECT_EQ(CallStaticText("com.quellix.ambitplugins.security.AndroidIdentity", "getUniqueIdentifier"), remade);
}

TEST_F(AndroidDeviceTest, RegionFeaturesApiLevelAndScriptedFailures) {
    AndroidDeviceSettings settings = Settings();
    settings.apiLevel = 29;
    // A failure is scripted by class and method joined with a dot. getRegion belongs to the same
    // class but is not listed, so it still answers.
    settings.failing = {"com.quellix.ambitplugins.utils.Region.getLocaleCountry"};
    AndroidDevice device(bridge_, files_, settings);
    EXPECT_EQ(CallStaticText("com.quellix.ambitplugins.utils.Region", "getRegion"), "AT");
    EXPECT_THROW(CallStaticText("com.quellix.ambitplugins.utils.Region", "getLocaleCountry"), AndroidJavaException);

    const JavaHandle feature = bridge_.FindClass("com.quellix.ambitplugins.enablefeature.EnableFeature");
    bridge_.CallStatic(feature, "enableFeature", {std::string("night")});
    bridge_.CallStatic(feature, "disableFeature", {std::string("night")});
    // A number where text is expected raises a Java exception and is not recorded, so the list
    // below has two entries and not three.
    EXPECT_THROW(bridge_.CallStatic(feature, "enableFeature", {std::int32_t{1}}), AndroidJavaException);
    bridge_.Release(feature);
    EXPECT_EQ(device.featureCalls(), (std::vector<std::string>{"enable:night", "disable:night"}));

    const JavaHandle version = bridge_.FindClass("android.os.Build$VERSION");
    EXPECT_EQ(std::get<std::int32_t>(bridge_.GetStatic(version, "SDK_INT")), 29);
    bridge_.Release(version);
    EXPECT_EQ(bridge_.liveHandles(), 1u) << "only the device's own activity";
}

TEST_F(AndroidDeviceTest, LocaleTextGivesCountryAndLanguage) {
    // The country follows the underscore and ends before a dot or an @, so "de_AT.UTF-8" gives AT
    // and de. The language may have three letters, as in "fil_PH". Text without a country, such as
    // "C", an empty one or a bare "en", gives US and en.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"de_AT.UTF-8", "AT", "de"}, {"fr_FR@euro", "FR", "fr"}, {"pt_BR", "BR", "pt"}, {"fil_PH.UTF-8", "PH", "fil"},
        {"C.UTF-8", "US", "en"},     {"POSIX", "US", "en"},      {"", "US", "en"},      {"en", "US", "en"},
    };
    for (const auto& [text, country, language] : cases) {
        SCOPED_TRACE(text);
        const LocaleFacts facts = LocaleFacts::FromText(text);
        EXPECT_EQ(facts.country, country);
        EXPECT_EQ(facts.language, language);
    }
}

TEST_F(AndroidDeviceTest, InstallReferrerReportsTheConfiguredOutcomeOnAWorkerThread) {
    VORNAK_SKIP_IN_BROWSER_BUILD("its work runs on the caller's thread: the page has one");
    struct Case {
        InstallReferrerOutcome outcome;
        const char* heard;
    };
    const Case cases[] = {
        {InstallReferrerOutcome::Successful, "onInstallReferrerResponseSuccessful utm_source=a&utm_medium=b"},
        {InstallReferrerOutcome::NotSupported, "onInstallReferrerResponseNotSupported"},
        {InstallReferrerOutcome::Unavailable, "onInstallReferrerResponseUnavailable"},
        {InstallReferrerOutcome::Disconnected, "onInstallReferrerResponseDisconnected"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.heard);
        // A bridge for each case keeps the device of one outcome from answering for another.
        AndroidBridge bridge;
        AndroidDeviceSettings settings = Settings();
        settings.referrerOutcome = test.outcome;
        settings.referrerUrl = "utm_source=a&utm_medium=b";
        AndroidDevice device(bridge, files_, settings);
        std::vector<std::string> heard;
        std::thread::id thread;
        std::map<std::string, AndroidBridge::Method, std::less<>> methods;
        // All four methods are present, so a wrong outcome would be recorded under its own name
        // and show up in the comparison.
        for (const char* name : {"onInstallReferrerResponseSuccessful", "onInstallReferrerResponseNotSupported",
                                 "onInstallReferrerResponseUnavailable", "onInstallReferrerResponseDisconnected"}) {
            // name is copied into the lambda because the loop variable is gone by the time the
            // callback runs; heard and thread are captured by reference and outlive the wait
            // below.
            methods[name] = [&, name = std::string(name)](AndroidBridge&, JavaHandle,
                                                          const AndroidBridge::Arguments& arguments) -> JavaValue {
                // Only the successful outcome passes an argument, the referrer text, which is
                // added after a space; the others leave the bare method name.
                heard.push_back(arguments.empty() ? name : name + " " + std::get<std::string>(arguments[0]));
                thread = std::this_thread::get_id();
                return {};
            };
        }
        const JavaHandle callback =
            bridge.NewProxy("com.quellix.ambitplugins.utils.InstallReferrerTrackerCallback", methods);
        const JavaHandle trackerClass = bridge.FindClass("com.quellix.ambitplugins.utils.InstallReferrerTracker");
        const JavaHandle tracker = bridge.NewObject(trackerClass, {callback});
        bridge.Release(callback);  // the tracker keeps its own
        bridge.Call(tracker, "connect");
        // heard and thread are written on the worker without a lock, so they may be read only
        // after this wait.
        device.WaitForReferrer();
        EXPECT_EQ(heard, (std::vector<std::string>{test.heard}));
        // A default thread id would differ too, but the check above has shown that the callback
        // ran and set it.
        EXPECT_NE(thread, std::this_thread::get_id());
        bridge.Release(tracker);
        bridge.Release(trackerClass);
    }
}

TEST_F(AndroidDeviceTest, ActivityAdvertisingIdCarrierAndLocale) {
    AndroidDeviceSettings settings = Settings();
    settings.advertisingId = "ad-id";
    AndroidDevice device(bridge_, files_, settings);
    const JavaHandle player = bridge_.FindClass(AndroidDevice::kPlayerClass);
    // The activity is the way in to the rest: it is passed to the advertising call and asked for
    // the resolver and the phone service.
    const JavaHandle activity = std::get<JavaHandle>(bridge_.GetStatic(player, "currentActivity"));

    const JavaHandle client = bridge_.FindClass("com.google.android.gms.ads.identifier.AdvertisingIdClient");
    const JavaHandle info = std::get<JavaHandle>(bridge_.CallStatic(client, "getAdvertisingIdInfo", {activity}));
    EXPECT_FALSE(std::get<bool>(bridge_.Call(info, "isLimitAdTrackingEnabled")));
    EXPECT_EQ(std::get<std::string>(bridge_.Call(info, "getId")), "ad-id");

    const JavaHandle resolver = std::get<JavaHandle>(bridge_.Call(activity, "getContentResolver"));
    EXPECT_EQ(CallStaticText("android.provider.Settings$Secure", "getString", {resolver, std::string("android_id")}),
              settings.androidId);
    const JavaHandle phone = std::get<JavaHandle>(bridge_.Call(activity, "getSystemService", {std::string("phone")}));
    EXPECT_EQ(std::get<std::string>(bridge_.Call(phone, "getNetworkOperatorName")), "Carrier One");
    // An unknown service gives a Java null and no exception, so there is no handle to release.
    EXPECT_TRUE(IsJavaNull(bridge_.Call(activity, "getSystemService", {std::string("wifi")})));

    const JavaHandle localeClass = bridge_.FindClass("java.util.Locale");
    const JavaHandle locale = std::get<JavaHandle>(bridge_.CallStatic(localeClass, "getDefault"));
    EXPECT_EQ(std::get<std::string>(bridge_.Call(locale, "getLanguage")), "de");
    // The settings hold only "de"; the three-letter code "deu" is derived from it.
    EXPECT_EQ(std::get<std::string>(bridge_.Call(locale, "getISO3Language")), "deu");
    EXPECT_EQ(std::get<std::string>(bridge_.Call(locale, "getCountry")), "AT");
    // The eight handles this test obtained; the class handle used by CallStaticText is already
    // released.
    for (const JavaHandle handle : {player, activity, client, info, resolver, phone, localeClass, locale})
        bridge_.Release(handle);
    EXPECT_EQ(bridge_.liveHandles(), 1u);
}

TEST_F(AndroidDeviceTest, InstalledApplicationsHaveALaunchIntent) {
    AndroidDeviceSettings settings = Settings();
    settings.installedPackages = {"com.example.installed"};
    AndroidDevice device(bridge_, files_, settings);
    const JavaHandle player = bridge_.FindClass(AndroidDevice::kPlayerClass);
    const JavaHandle activity = std::get<JavaHandle>(bridge_.GetStatic(player, "currentActivity"));
    const JavaHandle packages = std::get<JavaHandle>(bridge_.Call(activity, "getPackageManager"));
    // Kept as a JavaValue because the answer may be a Java null.
    const JavaValue installed =
        bridge_.Call(packages, "getLaunchIntentForPackage", {std::string("com.example.installed")});
    // ASSERT stops the test here, since std::get below would throw on a null.
    ASSERT_TRUE(std::holds_alternative<JavaHandle>(installed));
    EXPECT_EQ(bridge_.ClassName(std::get<JavaHandle>(installed)), "android.content.Intent");
    // A package missing from installedPackages has no launch intent, and its null needs no
    // release.
    EXPECT_TRUE(IsJavaNull(bridge_.Call(packages, "getLaunchIntentForPackage", {std::string("com.example.other")})));
    for (const JavaHandle handle : {player, activity, packages, std::get<JavaHandle>(installed)})
        bridge_.Release(handle);
    EXPECT_EQ(bridge_.liveHandles(), 1u);
}

}  // namespace
}  // namespace platform
