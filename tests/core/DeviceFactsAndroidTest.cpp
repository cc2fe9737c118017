/*
 * Checks the device facts computed on Android by running them against a simulated Java side
 * instead of a phone. The fixture launches a headless engine, and Start then builds the chain in
 * order: the simulated device, a count of live Java handles, the handle-caching bridge, and the
 * facts that query through it. The tests ask for facts, then look at two side effects: the
 * exceptions logged on the engine and the handle count compared with the one taken before the
 * bridge existed.
 */
#include "core/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/device/AndroidBridge.h"
#include "core/log/Qonsole.h"
#include "engine/application/ApplicationState.h"
#include "engine/resources/ScriptableObject.h"
#include "platform/android/AndroidDevice.h"
#include "platform/android/AndroidJavaException.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

// Figures of an Android phone at the given API level.
struct PhoneSources : DeviceSources {
    int apiLevel = 33;
    engine::SystemFacts System() const override {
        engine::SystemFacts facts;
        // The API level reaches the facts inside this text, so level 30 reads "Android OS 13 /
        // API-30 (TQ3A)". Keep the "API-" form when changing it.
        facts.operatingSystem = "Android OS 13 / API-" + std::to_string(apiLevel) + " (TQ3A)";
        // With the engine language Unknown, the "DE" expected below has to come from the Java
        // locale.
        facts.systemLanguage = engine::SystemLanguage::Unknown;
        return facts;
    }
};

class DeviceFactsAndroidTest : public ::testing::Test {
protected:
    DeviceFactsAndroidTest() {
        h.Launch();
        qonsole = engine::ScriptableObject::CreateInstance<Qonsole>();
    }

    // The carrier and browser names carry stray blanks and a tab on purpose; the tests expect them
    // trimmed.
    platform::AndroidDeviceSettings Settings() const {
        platform::AndroidDeviceSettings settings;
        settings.persistentDataPath = h.folder() / "android";
        settings.language = "de";
        settings.carrier = "  Carrier One\t";
        settings.androidId = "a1b2c3d4e5f60708";
        settings.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
        settings.browser = " Chrome ";
        return settings;
    }
    void Start(platform::AndroidDeviceSettings settings, int apiLevel = 33) {
        device = std::make_unique<platform::AndroidDevice>(java, h.engine().files(), std::move(settings));
        // Taken after the device has made its own handles and before the bridge makes any, so a
        // later surplus belongs to the bridge or the facts.
        baseline = java.liveHandles();
        bridge = std::make_unique<AndroidBridge>(java);
        auto sources = std::make_unique<PhoneSources>();
        sources->apiLevel = apiLevel;
        facts = std::make_unique<DeviceFacts>(std::move(sources), bridge.get());
    }
    std::vector<std::string> Reports() const { return h.LoggedMessages(engine::LogType::Exception); }

    // Members are destroyed in reverse order, so facts goes before the bridge it points to, and
    // bridge and device go before java.
    engine::testing::HeadlessEngine h;
    engine::Ref<Qonsole> qonsole;
    platform::AndroidBridge java;
    std::unique_ptr<platform::AndroidDevice> device;
    std::size_t baseline = 0;
    std::unique_ptr<AndroidBridge> bridge;
    std::unique_ptr<DeviceFacts> facts;
};

TEST_F(DeviceFactsAndroidTest, FactsFromTheBridgeReleaseWhatTheyMade) {
    for (const int apiLevel : {33, 30}) {  // the browser is resolved in two ways
        SCOPED_TRACE(apiLevel);
        Start(Settings(), apiLevel);
        EXPECT_EQ(facts->IDFA(), "38400000-8cf0-11bd-b23e-10b96e40000d");
        EXPECT_FALSE(facts->IsTrackingLimited());
        EXPECT_EQ(facts->IDFV(), "a1b2c3d4e5f60708");
        EXPECT_EQ(facts->Carrier(), "Carrier One");
        EXPECT_EQ(facts->Browser(), "Chrome");
        EXPECT_EQ(facts->LanguageISOString(), "DE");
        EXPECT_TRUE(Reports().empty());
        // Dispose drops the cached handles; what then remains above the baseline would be a
        // temporary that some lookup did not release.
        bridge->Dispose();
        EXPECT_EQ(java.liveHandles(), baseline);  // only the cached handles were kept
    }
}

TEST_F(DeviceFactsAndroidTest, LimitedTrackingHidesTheAdvertisingId) {
    auto settings = Settings();
    settings.limitAdTracking = true;
    Start(settings);
    EXPECT_TRUE(facts->IsTrackingLimited());  // computes the ID first
    EXPECT_EQ(facts->IDFA(), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DeviceFactsAndroidTest, AJavaFailureIsReportedOnceAndLeavesTheFactEmpty) {
    auto settings = Settings();
    // Entries are full Java names, class and method. The carrier lookup is not among them, which
    // is why its value still arrives below.
    settings.failing = {"com.google.android.gms.ads.identifier.AdvertisingIdClient.getAdvertisingIdInfo",
                        "android.provider.Settings$Secure.getString",
                        "android.content.pm.PackageManager.resolveActivity"};
    Start(settings);
    EXPECT_EQ(facts->IDFA(), "");
    EXPECT_EQ(facts->IDFA(), "");  // kept: not asked again
    EXPECT_FALSE(facts->IsTrackingLimited());
    EXPECT_EQ(facts->IDFV(), "");
    EXPECT_EQ(facts->Browser(), "");
    EXPECT_EQ(facts->Carrier(), "Carrier One");
    const auto reports = Reports();
    // Three failing methods give three reports, although the advertising ID was requested twice
    // and the tracking flag once more. The assertion also guards the index used next.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("getAdvertisingIdInfo failed"), std::string::npos) << reports[0];
    bridge->Dispose();
    EXPECT_EQ(java.liveHandles(), baseline);  // released on the failure path too
}

TEST_F(DeviceFactsAndroidTest, LocaleLanguageAndTheFilipinoCode) {
    struct Case {
        const char* language;
        const char* iso3;
        const char* code;
    };
    const Case cases[] = {
        {"fi", "fil", "TL"},
        {"fi", "fin", "FI"},
        {"pt", "por", "PT"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso3);
        // A separate Java side that knows just the Locale class, so each case controls both
        // language codes. The first two cases share "fi", and the three-letter code decides
        // between "TL" and "FI".
        platform::AndroidBridge localeOnly;
        localeOnly.Register(
            {"java.util.Locale",
             {{"getDefault",
               [](platform::AndroidBridge& b, platform::JavaHandle, const platform::AndroidBridge::Arguments&)
                   -> platform::JavaValue { return b.MakeObject("java.util.Locale"); }}},
             {},
             {},
             {{"getLanguage",
               [&c](platform::AndroidBridge&, platform::JavaHandle,
                    const platform::AndroidBridge::Arguments&) -> platform::JavaValue {
                   // An empty case language is returned as a default JavaValue, not as an empty
                   // string.
                   if (*c.language == '\0') return {};
                   return std::string(c.language);
               }},
              {"getISO3Language",
               [&c](platform::AndroidBridge&, platform::JavaHandle, const platform::AndroidBridge::Arguments&)
                   -> platform::JavaValue { return std::string(c.iso3); }}}});
        AndroidBridge handles(localeOnly);
        DeviceFacts local(std::make_unique<PhoneSources>(), &handles);
        EXPECT_EQ(local.LanguageISOString(), c.code);
    }
}

TEST_F(DeviceFactsAndroidTest, LowMemoryReleasesTheHandlesAndTheNextUseLooksThemUp) {
    Start(Settings());
    // Connects the bridge to the application; the lowMemory event invoked below reaches it through
    // this.
    bridge->OnAppLaunch(h.engine().application());
    const platform::JavaHandle activity = bridge->Activity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(bridge->Activity(), activity);  // kept
    EXPECT_GT(java.liveHandles(), baseline);
    h.engine().application().lowMemory.Invoke();
    EXPECT_EQ(java.liveHandles(), baseline);
    EXPECT_EQ(facts->IDFV(), "a1b2c3d4e5f60708");  // first computed after the notification
    EXPECT_TRUE(bridge->Activity());
    // A different handle shows that the activity was looked up again and the released one was not
    // handed out.
    EXPECT_NE(bridge->Activity(), activity);
}

}  // namespace
}  // namespace Quellix::Ostrel
