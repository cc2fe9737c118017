#include "app/LoadHooks.h"

#include "core/scene/ActiveScene.h"
#include "engine/json/JsonConvert.h"
#include "engine/resources/Resources.h"
#include "framework/app/FeatureList.h"
#include "tests/support/HeadlessEngine.h"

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
    NullValueHandling seenBySceneBuilder = NullValueHandling::Include;
    h.AddScene("Start", [&](engine::Scene) {
        seenBySceneBuilder = JsonConvert::DefaultSettings().nullValueHandling;
    });
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    EXPECT_EQ(seenBySceneBuilder, NullValueHandling::Ignore);
    JsonConvert::ResetDefaultSettings();
}

// The scene hub is in the first scene without anyone asking for it.
TEST(LoadHooks, PutTheSceneHubIntoTheFirstScene) {
    engine::testing::HeadlessEngine h;
    h.AddScene("Start", [](engine::Scene) {});
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    h.Step();
    const engine::Ref<Quellix::Ostrel::ActiveScene> hub = Quellix::Ostrel::ActiveScene::Current();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->gameObject().name(), "[ActiveScene]");
}

// The framework's asset types are known before the first scene reads the feature list.
TEST(LoadHooks, RegisterTheFrameworkAssetTypes) {
    engine::testing::HeadlessEngine h;
    h.WriteAsset("Features.asset", R"({"$type":"FeatureList"})");
    vornak::app::RegisterLoadHooks(h.engine());
    h.Launch();
    EXPECT_NE(h.engine().resources().types().Find("LocalConfigFeature"), nullptr);
    EXPECT_TRUE(engine::Resources::Load<Quellix::FeatureList>("Features"));
}

}  // namespace
