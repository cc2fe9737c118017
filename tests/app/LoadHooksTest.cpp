#include "app/LoadHooks.h"

#include "core/scene/ActiveScene.h"
#include "engine/json/JsonConvert.h"
#include "engine/resources/Resources.h"
#include "engine/web/WebService.h"
#include "framework/app/FeatureList.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/SessionMan.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

namespace {

using engine::json::JsonConvert;
using engine::json::NullValueHandling;

// The game's start-up installs the core library's JSON defaults before the
// first scene, so every configuration text read later gets them.
TEST(LoadHooks, InstallTheJsonDefaultsBeforeTheFirstScene) {
    JsonConvert::ResetDefaultSettings();
    ASSERT_EQ(JsonConvert::DefaultSettings().nullValueHandling, NullValueHandling::Include);

    engine::testing::HeadlessEngine h;
    h.engine().web().SetInternetReachability(
        engine::NetworkReachability::NotReachable);  // the hooks' lookups stay home
    NullValueHandling seenBySceneBuilder = NullValueHandling::Include;
    h.AddScene("Start", [&](engine::Scene) { seenBySceneBuilder = JsonConvert::DefaultSettings().nullValueHandling; });
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    EXPECT_EQ(seenBySceneBuilder, NullValueHandling::Ignore);
    JsonConvert::ResetDefaultSettings();
}

// The scene hub is in the first scene without anyone asking for it.
TEST(LoadHooks, PutTheSceneHubIntoTheFirstScene) {
    engine::testing::HeadlessEngine h;
    h.engine().web().SetInternetReachability(engine::NetworkReachability::NotReachable);
    h.AddScene("Start", [](engine::Scene) {});
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    h.Step();
    const engine::Ref<Quellix::Ostrel::ActiveScene> hub = Quellix::Ostrel::ActiveScene::Current();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->gameObject().name(), "[ActiveScene]");
}

// The analytics client's authored settings are preloaded, and its hook sets
// it up before the first scene and the first focus gain: the first session
// starts only then.
TEST(LoadHooks, SetUpTheAnalyticsClientFromItsAuthoredSettingsBeforeTheFirstScene) {
    using Quellix::ZTR::ZelkorCloud;
    ZelkorCloud::Advanced::ResetClient();
    engine::testing::HeadlessEngine::Options options;
    options.assetsPath = engine::testing::SourceDir() / "assets";
    engine::testing::HeadlessEngine h(options);
    h.engine().web().SetInternetReachability(engine::NetworkReachability::NotReachable);
    bool readyInFirstScene = false;
    int sessionsInFirstScene = -1;
    h.AddScene("Start", [&](engine::Scene) {
        readyInFirstScene = ZelkorCloud::IsReadyToUpload();
        sessionsInFirstScene = ZelkorCloud::SessionMan().SessionCount();
    });
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    EXPECT_TRUE(readyInFirstScene);
    EXPECT_EQ(sessionsInFirstScene, 0);
    EXPECT_EQ(ZelkorCloud::SessionMan().SessionCount(), 1);

    const engine::Ref<ZelkorCloud> settings = ZelkorCloud::Current();
    ASSERT_TRUE(settings);
    EXPECT_EQ(ZelkorCloud::Advanced::ClientVersion().ToSemverString(true), "2.4.1");
    EXPECT_EQ(ZelkorCloud::AppBundleID(), "com.quellix.vornak");
    EXPECT_FALSE(ZelkorCloud::APIKey().empty());
    for (const std::string* address : {&ZelkorCloud::Endpoints().PostLog, &ZelkorCloud::Endpoints().PostLogBatch,
                                       &ZelkorCloud::Endpoints().UserDatabase, &ZelkorCloud::Endpoints().VerifyAPI}) {
        EXPECT_TRUE(address->starts_with("https://") && address->find(".invalid/") != std::string::npos) << *address;
    }
    EXPECT_EQ(ZelkorCloud::Endpoints().Timeout, ZelkorCloud::DEFAULT_WWW_TIMEOUT);
    EXPECT_EQ(ZelkorCloud::Queue()->QueueCap(), 5);
    EXPECT_EQ(settings->m_MultitaskGraceInterval, Quellix::Ostrel::TimeInterval::OfSeconds(60));
    h.engine().Shutdown();
    ZelkorCloud::Advanced::ResetClient();
}

// The framework's asset types are known before the first scene reads the feature list.
TEST(LoadHooks, RegisterTheFrameworkAssetTypes) {
    engine::testing::HeadlessEngine h;
    h.engine().web().SetInternetReachability(engine::NetworkReachability::NotReachable);
    h.WriteAsset("Features.asset", R"({"$type":"FeatureList"})");
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    EXPECT_NE(h.engine().resources().types().Find("LocalConfigFeature"), nullptr);
    EXPECT_NE(h.engine().resources().types().Find("SharedAppConfig"), nullptr);
    EXPECT_TRUE(engine::Resources::Load<Quellix::FeatureList>("Features"));
}

}  // namespace
