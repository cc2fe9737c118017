/*
 * Checks what the framework learns from a device and asks of it, along with the list of consent
 * providers and the scaling of an object to the camera's width. The tests start a headless engine
 * and, where Java calls are needed, attach a bridge whose answers come from settings or a script.
 * The static utilities speak to whichever bridge is attached and may keep an answer, so the table
 * tests build a fresh engine for each case. Counts of live handles, taken before and after the
 * calls, show that Java handles are given back.
 */
#include "base/Exceptions.h"
#include "engine/camera/Camera.h"
#include "engine/files/FileService.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/system/SystemService.h"
#include "framework/app/ApplicationContext.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/device/AndroidIdentity.h"
#include "framework/device/AndroidPlatform.h"
#include "framework/device/CameraStretch.h"
#include "framework/device/DeviceInfoUtility.h"
#include "framework/device/NativeEnableFeaturePlugin.h"
#include "framework/device/SystemInfoUtility.h"
#include "framework/device/UserConsentManager.h"
#include "framework/threading/GlobalDispatcher.h"
#include "platform/android/AndroidDevice.h"
#include "platform/android/AndroidJavaException.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace Quellix::testing {
namespace {

engine::testing::HeadlessEngine::Options On(engine::RuntimePlatform platform) {
    engine::testing::HeadlessEngine::Options options;
    options.application.platform = platform;
    return options;
}

// The facts are replaced as a whole, so they are copied, changed in one field and put back; the
// other facts stay as they were.
void SetDeviceModel(engine::testing::HeadlessEngine& h, std::string model) {
    engine::SystemFacts facts = h.engine().system().facts();
    facts.deviceModel = std::move(model);
    h.engine().system().SetFacts(std::move(facts));
}

// True when one of the lines has the text anywhere in it, so a test need not know what the logger
// puts around it.
bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(DeviceInfoUtilityTest, KindNameAndApiLevelFollowTheRunningPlatform) {
    struct Case {
        engine::RuntimePlatform platform;
        std::string model;
        DeviceType type;
        std::string name;
        int apiLevel;
        std::string systemVersion;
    };
    // On Apple devices the kind comes from the model, and upper-case "IPHONE14,2" is still an
    // iPhone; a model that fits none of the kinds gives Unknown. The Linux player counts as Editor
    // whatever its model. Off Android the name and version are empty and the API level is -1.
    const Case cases[] = {
        {engine::RuntimePlatform::Android, "Pixel 7", DeviceType::Android, "Pixel 7", 29, "29"},
        {engine::RuntimePlatform::IPhonePlayer, "iPad8,1", DeviceType::iPad, "", -1, ""},
        {engine::RuntimePlatform::IPhonePlayer, "IPHONE14,2", DeviceType::iPhone, "", -1, ""},
        {engine::RuntimePlatform::IPhonePlayer, "iPod9,1", DeviceType::iPod, "", -1, ""},
        {engine::RuntimePlatform::IPhonePlayer, "AppleTV6,2", DeviceType::Unknown, "", -1, ""},
        {engine::RuntimePlatform::LinuxPlayer, "Desktop", DeviceType::Editor, "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Declared before the device, so that the device is detached while the engine still
        // exists.
        engine::testing::HeadlessEngine h(On(c.platform));
        SetDeviceModel(h, c.model);
        // Off Android no bridge is attached: a Java call would throw.
        std::optional<AttachedDevice> device;
        if (c.platform == engine::RuntimePlatform::Android) {
            platform::AndroidDeviceSettings settings;
            settings.apiLevel = c.apiLevel;
            device.emplace(settings);
        } else {
            // Clears any bridge left attached, so that a Java call made by mistake would show.
            AndroidPlatform::Detach();
        }
        EXPECT_EQ(DeviceInfoUtility::GetDeviceType(), c.type);
        EXPECT_EQ(DeviceInfoUtility::GetDeviceName(), c.name);
        // Changes the model after the first answers. The type and name must stay as first given:
        // on the Android case the name remains "Pixel 7".
        SetDeviceModel(h, "iPhone15,4");
        EXPECT_EQ(DeviceInfoUtility::GetDeviceType(), c.type) << "settled once";
        EXPECT_EQ(DeviceInfoUtility::GetDeviceName(), c.name);
        EXPECT_EQ(DeviceInfoUtility::GetDeviceAPILevel(), c.apiLevel);
        EXPECT_EQ(SystemInfoUtility::SystemVersion(), c.systemVersion);
    }
}

// A region plug-in that answers from a script and counts its calls.
class ScriptedRegion {
public:
    // Registers both methods of the Java class with handlers that share one queue. Answers are
    // used up in the order of the calls, whichever method is called.
    ScriptedRegion(platform::AndroidBridge& bridge, std::deque<platform::JavaValue> answers)
        : answers_(std::move(answers)) {
        // Makes one handler per method name. The handlers hold `this`, so the object must stay
        // where it is for as long as the bridge may call it.
        const auto answer = [this](const char* method) {
            return [this, method](platform::AndroidBridge&, platform::JavaHandle,
                                  const platform::AndroidBridge::Arguments&) {
                calls.emplace_back(method);
                // There is no check for an empty queue: a script needs at least as many answers as
                // there will be calls.
                platform::JavaValue next = answers_.front();
                answers_.pop_front();
                return next;
            };
        };
        bridge.Register({"com.quellix.ambitplugins.utils.Region",
                         {{"getRegion", answer("getRegion")}, {"getLocaleCountry", answer("getLocaleCountry")}}});
    }
    std::vector<std::string> calls;

private:
    std::deque<platform::JavaValue> answers_;
};

TEST(SystemInfoUtilityTest, RegionFallsBackToUsAndIsKeptWhileCountryIsAskedEveryTime) {
    struct Case {
        platform::JavaValue answer;
        std::string region;
    };
    // An empty string and a Java null both count as no region and give "US".
    const Case cases[] = {{std::string("GB"), "GB"}, {std::string(), "US"}, {platform::JavaValue(), "US"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        engine::testing::HeadlessEngine h;
        AttachedDevice device;
        // Three answers for the three calls expected. Were the region asked a second time, it
        // would take "DE" and the country checks would fail as well.
        ScriptedRegion region(device.bridge, {c.answer, std::string("DE"), std::string("AT")});
        // Counted after the set-up and before the first question, so the comparison at the end
        // covers the calls alone.
        const std::size_t held = device.bridge.liveHandles();
        EXPECT_EQ(SystemInfoUtility::Region(), c.region);
        EXPECT_EQ(SystemInfoUtility::Region(), c.region);
        EXPECT_EQ(SystemInfoUtility::Country(), "DE");
        EXPECT_EQ(SystemInfoUtility::Country(), "AT");
        // Four questions to the utility made three Java calls: the second Region was answered from
        // the kept value, both Country questions went to the device.
        EXPECT_EQ(region.calls, (std::vector<std::string>{"getRegion", "getLocaleCountry", "getLocaleCountry"}));
        EXPECT_EQ(device.bridge.liveHandles(), held);
    }
}

TEST(SystemInfoUtilityTest, AFailingNativeCallReachesTheCallerWithTheHandleGivenBack) {
    engine::testing::HeadlessEngine h;
    {
        platform::AndroidDeviceSettings settings;
        settings.failing = {"com.quellix.ambitplugins.utils.Region.getRegion",
                            "com.quellix.ambitplugins.utils.Region.getLocaleCountry"};
        AttachedDevice device(settings);
        const std::size_t held = device.bridge.liveHandles();
        EXPECT_THROW(SystemInfoUtility::Region(), platform::AndroidJavaException);
        EXPECT_THROW(SystemInfoUtility::Region(), platform::AndroidJavaException)
            << "a failure is not kept as an answer";
        EXPECT_THROW(SystemInfoUtility::Country(), platform::AndroidJavaException);
        // The class handle must be released on the way out of the exception too, or each failed
        // call would leave one behind.
        EXPECT_EQ(device.bridge.liveHandles(), held);
    }
    // On Android without a device to ask.
    EXPECT_THROW(SystemInfoUtility::Region(), base::InvalidOperationException);
    // The -1 is for other platforms. On Android a missing bridge is an error of the caller and
    // throws.
    EXPECT_THROW(DeviceInfoUtility::GetDeviceAPILevel(), base::InvalidOperationException);
}

// The application root over the device's bridge: it attaches the device
// before the application facts are read, and detaches it when it goes.
class AttachedRootTest : public ::testing::Test {
protected:
    // Runs before the members below are destroyed, so the dispatcher is shut down while the
    // engine, device and bridge still exist.
    void TearDown() override { GlobalDispatcher::Shutdown(); }

    // The order of the members matters. They are destroyed from the last to the first, so the
    // engine goes before the device, and the device before the bridge and file service it was
    // given.
    engine::testing::TemporaryFolder folder;
    engine::FileService files;
    platform::AndroidBridge bridge;
    // Optional because it is built in LaunchRoot, once the settings hold the folder's path.
    std::optional<platform::AndroidDevice> device;
    engine::testing::Trace trace;  // outlives the engine's quit hooks
    // The lines checked are logged by debug builds.
    engine::testing::HeadlessEngine h{engine::testing::HeadlessEngine::WithDebugBuild(true)};
    engine::Ref<ApplicationContext> root;
    engine::Ref<engine::testing::Recorder> probe;
    std::size_t deviceHandles = 0;  // the stand-in's own

    // Brings up the device, then the scene with the root and a recorder, and runs one frame. Tests
    // call it first, since the pointers are empty until then.
    void LaunchRoot() {
        platform::AndroidDeviceSettings settings;
        settings.persistentDataPath = folder.path();
        device.emplace(bridge, files, settings);
        // Taken before the root exists, so a later difference is what the framework itself holds.
        deviceHandles = bridge.liveHandles();
        h.AddScene("Start", [&](engine::Scene) {
            root = &engine::GameObject::Create("root").AddComponent<ApplicationContext>();
            // Handed over while the scene is being built, so that the root has the bridge when it
            // starts and reads the identifier.
            root->SetAndroidBridge(&bridge);
            probe = &engine::GameObject::Create("probe").AddComponent<engine::testing::Recorder>(trace, "probe");
        });
        h.Launch();
        h.Step();
    }
};

TEST_F(AttachedRootTest, TheStartReadsTheInstallIdentifierThroughTheDeviceAndTheEndDetachesIt) {
    LaunchRoot();
    EXPECT_EQ(AndroidPlatform::Bridge(), &bridge);
    EXPECT_FALSE(ApplicationInfo::Udid().empty());
    // Asking the bridge directly gives the same value, which shows that the identifier came from
    // this device.
    EXPECT_EQ(ApplicationInfo::Udid(), AndroidIdentity::GetUniqueIdentifier(bridge));

    NativeEnableFeaturePlugin::EnableFeature("push");
    // The switch is carried out at the end of a frame, so one has to pass before the device can
    // have seen it.
    h.Step();
    EXPECT_EQ(device->featureCalls(), (std::vector<std::string>{"enable:push"}));

    engine::Object::Destroy(&root->gameObject());
    // Destroy takes effect with the next step; the root lets go of the bridge then.
    h.Step();
    EXPECT_EQ(AndroidPlatform::Bridge(), nullptr);
    // With no bridge attached this gives an empty string and does not throw.
    EXPECT_EQ(UserIdentity::UniqueIdentifier(), "");
    EXPECT_EQ(bridge.liveHandles(), deviceHandles) << "the feature switch's class handle is given back";
}

TEST_F(AttachedRootTest, FeatureSwitchesAskedInAFrameRunAtItsEndInOrder) {
    LaunchRoot();
    // The switches are asked for in Update and the device is looked at in LateUpdate of the same
    // frame, after the request but before the frame ends.
    probe->onUpdate = [](engine::testing::Recorder&) {
        NativeEnableFeaturePlugin::EnableFeature("notifications");
        NativeEnableFeaturePlugin::DisableFeature("vibration");
    };
    std::vector<std::string> duringTheFrame;
    probe->onLateUpdate = [&](engine::testing::Recorder&) { duringTheFrame = device->featureCalls(); };
    h.Step();
    // Otherwise a further step would ask for both switches again.
    probe->onUpdate = nullptr;
    EXPECT_TRUE(duringTheFrame.empty()) << "nothing before the end of the frame";
    EXPECT_EQ(device->featureCalls(), (std::vector<std::string>{"enable:notifications", "disable:vibration"}));
    const auto lines = h.LoggedMessages(engine::LogType::Log);
    EXPECT_TRUE(Contains(lines, "NativeEnableFeaturePlgun:</b> Enable Feature: notifications"));
    EXPECT_TRUE(Contains(lines, "NativeEnableFeaturePlgun:</b> Disable Feature: vibration"));
}

// Two types and not two objects of one, because the log names the type of the provider.
class Provider : public UserConsent::IUserConsent {};
class OtherProvider : public UserConsent::IUserConsent {};

TEST(UserConsentManagerTest, EachProviderIsKeptOnceUntilItGoes) {
    engine::testing::HeadlessEngine h{engine::testing::HeadlessEngine::WithDebugBuild(true)};
    using UserConsent::UserConsentManager;
    Provider first;
    {
        OtherProvider second;
        UserConsentManager::AddGDPRCompliatProvider(first);
        UserConsentManager::AddGDPRCompliatProvider(second);
        UserConsentManager::AddGDPRCompliatProvider(first);
        // The order is that of adding, and the repeated `first` neither appears twice nor moves to
        // the end.
        EXPECT_EQ(UserConsentManager::SharedInstance().Providers(),
                  (std::vector<const UserConsent::IUserConsent*>{&first, &second}));
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        // Three calls but two lines: adding a known provider again is not logged.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("Added to User Consent: "); }),
                  2);
        EXPECT_TRUE(Contains(lines, "Added to User Consent: Quellix.testing.(anonymous namespace).OtherProvider"));
    }
    // Nothing removed `second` explicitly: leaving the block destroyed it, and that alone took it
    // off the list, which holds plain pointers.
    EXPECT_EQ(UserConsentManager::SharedInstance().Providers(),
              (std::vector<const UserConsent::IUserConsent*>{&first}));
}

TEST(CameraStretchTest, TheObjectTakesTheCameraWidthOverTheFactorAndItsHeight) {
    struct Case {
        bool withCamera;
        float height;
        float expectedWidth;
    };
    // Camera: orthographic size 5, aspect 2: 10 wide over 2.5.
    for (const Case c : {Case{true, 3.0f, 4.0f}, Case{false, 2.0f, 1.0f}}) {
        engine::testing::HeadlessEngine h;
        engine::Ref<CameraStretch> stretch;
        h.AddScene("Start", [&](engine::Scene) {
            // Created in both cases but assigned in one, so the other case also shows that a
            // camera in the scene is not picked up unasked.
            auto& camera = engine::GameObject::Create("camera").AddComponent<engine::Camera>();
            camera.SetOrthographicSize(5.0f);
            camera.SetAspect(2.0f);
            stretch = &engine::GameObject::Create("backdrop").AddComponent<CameraStretch>();
            stretch->Height = c.height;
            if (c.withCamera) stretch->_TargetCamera = &camera;
        });
        h.Launch();
        h.Step();
        const engine::Vector3 scale = stretch->transform().localScale();
        // Without a camera the width stays at 1 while the height is still applied: {false, 2}
        // gives a scale of 1 by 2.
        EXPECT_FLOAT_EQ(scale.x, c.expectedWidth);
        EXPECT_FLOAT_EQ(scale.y, c.height);
        EXPECT_FLOAT_EQ(scale.z, 1.0f);
    }
}

}  // namespace
}  // namespace Quellix::testing
