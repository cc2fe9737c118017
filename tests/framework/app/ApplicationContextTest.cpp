/*
 * Checks how features are started, updated and paused, first on a FeatureList alone and then
 * through an ApplicationContext in a headless engine. The test features write what reaches them
 * into a shared Trace, so the tests can compare order as well as presence. In the context tests a
 * scene callback builds the root, Launch and Step carry out its start, and further steps drive
 * updates and dispatched actions. The identifier source and the dispatcher are reached through
 * static calls and outlast a test's objects, so they are reset at the end.
 */
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "framework/app/ApplicationContext.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/app/FeatureList.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quellix::testing {
namespace {

using Trace = std::vector<std::string>;

// A feature that records what reaches it; Init throws when told to.
class RecordingFeature : public Feature, public IFeatureUpdate, public IFeaturePause, public IFeatureResume {
public:
    // Keeps a reference to the trace, which therefore has to outlive the feature.
    RecordingFeature(Trace& trace, std::string name, bool failInit = false) : trace_(trace), failInit_(failInit) {
        SetFeatureName(std::move(name));
    }
    IFeature& Init(IContext&) override {
        // Recorded before the throw, so a failed Init still shows in the trace as an attempt.
        trace_.push_back("init " + featureName());
        if (failInit_) throw std::runtime_error("no config");
        return *this;
    }
    void OnUpdate(float) override { trace_.push_back("update " + featureName()); }
    void OnPause() override { trace_.push_back("pause " + featureName()); }
    void OnResume() override { trace_.push_back("resume " + featureName()); }

private:
    Trace& trace_;
    bool failInit_;
};

// Only initialised; takes part in nothing else.
class PlainFeature : public Feature {
public:
    // Implements none of the update, pause and resume interfaces, so "init plain" is the one entry
    // it can add. The context tests count that entry to see that the start went on past a failing
    // feature.
    explicit PlainFeature(Trace& trace) : trace_(trace) { SetFeatureName("plain"); }
    IFeature& Init(IContext&) override {
        trace_.push_back("init plain");
        return *this;
    }

private:
    Trace& trace_;
};

TEST(FeatureListTest, AFailingInitIsLoggedByNameAndTheOthersStillStartAndHearPauses) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    Trace trace;
    FeatureList list;
    // The empty entry and the failing feature both stand before others, so stopping at either
    // would leave "init last" out of the trace.
    list.Features = {MakeAsset<RecordingFeature>(trace, "first"), nullptr,
                     MakeAsset<RecordingFeature>(trace, "broken", true), MakeAsset<PlainFeature>(trace),
                     MakeAsset<RecordingFeature>(trace, "last")};
    list.OnAwake();
    list.OnPause();  // not awake yet: reaches nobody
    EXPECT_TRUE(trace.empty());

    NullContext context;
    list.Init(context);
    EXPECT_EQ(trace, (Trace{"init first", "init broken", "init plain", "init last"}));
    EXPECT_TRUE(list.IsAwake());
    const auto errors = h.LoggedMessages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The entry is recognised by the qualified class name, written with dots in place of "::", and
    // not by the feature name "broken".
    EXPECT_NE(errors[0].find("Quellix.testing.(anonymous namespace).RecordingFeature"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no config"), std::string::npos) << errors[0];

    trace.clear();
    list.Init(context);  // once per run
    list.OnPause();
    list.OnResume();
    list.OnUpdate(0.1f);
    // The second Init added nothing. "broken" still hears everything, because a failed Init does
    // not take a feature out of the list.
    EXPECT_EQ(trace, (Trace{"pause first", "pause broken", "pause last", "resume first", "resume broken", "resume last",
                            "update first", "update broken", "update last"}));
}

TEST(FeatureListTest, GetFeatureFindsTheFirstExactNameAndSkipsEmptyEntries) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    Trace trace;
    FeatureList list;
    EXPECT_EQ(list.GetFeature("first"), nullptr);
    const auto first = MakeAsset<RecordingFeature>(trace, "first");
    // Two different objects share the name, so comparing addresses below shows that the earlier
    // one wins.
    list.Features = {nullptr, first, MakeAsset<RecordingFeature>(trace, "first")};
    EXPECT_EQ(list.GetFeature("first"), first.get());
    EXPECT_EQ(list.GetFeature("First"), nullptr);
    EXPECT_EQ(list.GetFeature(""), nullptr);
}

class ApplicationContextTest : public ::testing::Test {
protected:
    // Keeps actions queued in one test from reaching the next.
    void TearDown() override { GlobalDispatcher::Shutdown(); }

    // A root with the three features and the player settings from the assets.
    ApplicationContext& MakeRoot() {
        auto& root = engine::GameObject::Create("root").AddComponent<ApplicationContext>();
        auto list = MakeAsset<FeatureList>();
        // "b" fails its Init and stands before the plain feature, so every test that uses this
        // root also goes through the failure path.
        list->Features = {MakeAsset<RecordingFeature>(trace, "a"), MakeAsset<RecordingFeature>(trace, "b", true),
                          MakeAsset<PlainFeature>(trace)};
        root.SetFeatures(list);
        return root;
    }

    // Declared before the engine and so destroyed after it: the features hold references to this
    // trace and may live as long as the engine does.
    Trace trace;
    engine::testing::HeadlessEngine h;
};

TEST_F(ApplicationContextTest, StartSilencesTheConsoleKeepsReceiversAndStartsEveryFeature) {
    h.WriteAsset("PlayerSettings.asset", R"({"Version":"1.2","VersionCode":17})");
    UserIdentity::SetNativeSource([] { return std::string("device-1"); });
    engine::Ref<ApplicationContext> root;
    h.AddScene("Start", [&](engine::Scene) { root = &MakeRoot(); });
    // Switched on first, so that finding it off below can only come from the start.
    engine::Debug::SetLogEnabled(true);
    h.Launch();
    h.Step();

    // Logging is off for the console, yet an entry written afterwards must still reach the
    // receivers.
    EXPECT_FALSE(engine::Debug::logEnabled());
    engine::Debug::Log("after start");
    const auto logged = h.LoggedMessages(engine::LogType::Log);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "after start"), logged.end()) << "receivers keep entries";

    EXPECT_EQ(ApplicationContext::Instance(), root.get());
    EXPECT_EQ(GlobalContext::Get(), root.get());
    EXPECT_EQ(trace.front(), "init a");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "init plain"), 1);
    EXPECT_EQ(ApplicationInfo::VersionCode(), 17);
    EXPECT_EQ(ApplicationInfo::Udid(), "device-1");
    // A feature whose Init threw can still be looked up.
    ASSERT_NE(ApplicationContext::GetFeature("b"), nullptr);

    // The frame drains the dispatcher and steps the features.
    bool ran = false;
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    // The join ensures that the action is queued before the step. The step then runs it on this
    // thread, so the plain bool needs no lock.
    std::thread([&] { GlobalDispatcher::InvokeAsync([&] { ran = true; }); }).join();
    trace.clear();
    h.Step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(trace, (Trace{"update a", "update b"}));

    trace.clear();
    h.engine().NotifyPause(true);
    h.engine().NotifyPause(false);
    EXPECT_EQ(trace, (Trace{"pause a", "pause b", "resume a", "resume b"}));
    UserIdentity::SetNativeSource({});
}

TEST_F(ApplicationContextTest, AFailingDeviceIdentifierDoesNotStopTheStart) {
    // The exception must be contained: the identifier stays empty, and the features after it are
    // still initialised.
    UserIdentity::SetNativeSource([]() -> std::string { throw std::runtime_error("no plug-in"); });
    h.AddScene("Start", [&](engine::Scene) { MakeRoot(); });
    h.Launch();
    h.Step();
    EXPECT_EQ(ApplicationInfo::Udid(), "");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "init plain"), 1);
    EXPECT_EQ(ApplicationInfo::VersionCode(), 0) << "no player settings asset";
    UserIdentity::SetNativeSource({});
}

TEST_F(ApplicationContextTest, ADelayedInvokeWaitsScaledTimeOnTheRoot) {
    h.AddScene("Start", [&](engine::Scene) { MakeRoot(); });
    h.Launch();
    h.Step();
    bool ran = false;
    GlobalDispatcher::InvokeAfterDelay(0.5f, [&] { ran = true; });
    h.Step(10);  // a sixth of a second
    EXPECT_FALSE(ran);
    // Seventy steps in all at sixty to the second, about 1.17 seconds; the half second is reached
    // after some thirty of them.
    h.Step(60);
    EXPECT_TRUE(ran);
}

TEST_F(ApplicationContextTest, ASecondRootDestroysItsOwnObject) {
    engine::Ref<ApplicationContext> first;
    engine::Ref<ApplicationContext> second;
    h.AddScene("Start", [&](engine::Scene) {
        // Both roots are made in the same scene callback, so the first is already in place when
        // the second arrives.
        first = &MakeRoot();
        second = &MakeRoot();
    });
    h.Launch();
    h.Step();
    EXPECT_TRUE(first);
    // The reference reads as empty once its object is destroyed. Both roots write to the same
    // trace, so a start of the second would show as another "init a".
    EXPECT_FALSE(second);
    EXPECT_EQ(ApplicationContext::Instance(), first.get());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "init a"), 1) << "only the first root starts";
}

}  // namespace
}  // namespace Quellix::testing
