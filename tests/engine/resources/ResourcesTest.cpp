// The resource registry: text assets, data assets through field tables,
// caching, paths that leave the folder, preloaded assets and the load-time
// hooks around them.

#include "engine/application/LoadTimeHooks.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Trace;

// The tests write asset files into the engine's folder, load them through Resources and compare
// what comes back, what was logged and in which order things ran. The engine creates the
// PlayerSettingsData objects itself, so this pointer is how their callbacks reach the running
// test's trace. The fixture sets it when it is built and clears it when it is destroyed; while it
// is null the callbacks record nothing.
Trace* hookTrace = nullptr;

class PlayerSettingsData : public ScriptableObject {
public:
    // The defaults stay for any field the asset's JSON does not name, and for an object made by
    // CreateInstance.
    std::string Version = "0";
    std::int32_t VersionCode = 0;

protected:
    void Awake() override {
        // The version is part of the entry, so the trace also shows whether the fields were filled
        // before the object woke.
        if (hookTrace != nullptr) hookTrace->Add("asset.Awake " + Version);
    }
    void OnEnable() override {
        if (hookTrace != nullptr) hookTrace->Add("asset.OnEnable " + Version);
    }
    void OnDisable() override {
        if (hookTrace != nullptr) hookTrace->Add("asset.OnDisable");
    }
    void OnDestroy() override {
        if (hookTrace != nullptr) hookTrace->Add("asset.OnDestroy");
    }
};
// The table lists the fields that can be read from JSON, under these names.
VORNAK_FIELDS(PlayerSettingsData, Version, VersionCode)

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() { hookTrace = &trace; }
    // This body runs before the members are destroyed, so callbacks fired while the engine shuts
    // down no longer reach the trace.
    ~ResourcesTest() override { hookTrace = nullptr; }

    Trace trace;
    HeadlessEngine h;
};

TEST_F(ResourcesTest, TextAssetsAreFoundByPathWithoutExtension) {
    h.WriteAsset("Common Configs/abilities.json", "\xEF\xBB\xBF{\"a\":1}");
    h.WriteAsset("Common Configs/skins.txt", "skins");
    h.Launch();
    const Ref<TextAsset> abilities = Resources::Load<TextAsset>("Common Configs/abilities");
    ASSERT_TRUE(abilities);
    EXPECT_EQ(abilities->text(), "{\"a\":1}") << "without the byte-order mark";
    // The bytes keep the mark that the text drops: 3 + 7 = 10.
    EXPECT_EQ(abilities->bytes().size(), 10u);
    EXPECT_EQ(abilities->name(), "abilities");
    EXPECT_GT(abilities->GetInstanceID(), 0) << "assets count up";
    EXPECT_EQ(Resources::Load<TextAsset>("Common Configs/skins")->text(), "skins");
    EXPECT_EQ(Resources::Load<TextAsset>("Common Configs/abilities").get(), abilities.get()) << "cached";
    EXPECT_FALSE(Resources::Load<TextAsset>("Common Configs/quests"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../outside"));
    // The file exists under this very path, so the empty result comes from the path being
    // absolute.
    EXPECT_FALSE(Resources::Load<TextAsset>((h.assets() / "Common Configs/skins").string()))
        << "absolute paths find nothing";
}

TEST_F(ResourcesTest, DataAssetsAreReadThroughTheirFieldTableAndWake) {
    // "Unknown" is not in the field table; it is skipped and does not fail the load.
    h.WriteAsset("PlayerSettings.asset", R"({"Version":"1.4.2","VersionCode":42,"Unknown":true})");
    h.WriteAsset("Broken.asset", "{ not json");
    h.Launch();
    const Ref<PlayerSettingsData> settings = Resources::Load<PlayerSettingsData>("PlayerSettings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Version, "1.4.2");
    EXPECT_EQ(settings->VersionCode, 42);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"asset.Awake 1.4.2", "asset.OnEnable 1.4.2"}));
    EXPECT_FALSE(Resources::Load<PlayerSettingsData>("Broken"));
    // The one error belongs to the broken file. The unknown key above logged nothing.
    EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), 1u);

    // Destruction waits for the next step. After it the reference tests false, although `settings`
    // itself was never reset.
    Object::Destroy(settings.get());
    h.Step();
    EXPECT_FALSE(settings);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"asset.OnDisable", "asset.OnDestroy"}));

    // No step is needed here: the object has woken by the time CreateInstance returns, with its
    // default fields.
    const Ref<PlayerSettingsData> made = ScriptableObject::CreateInstance<PlayerSettingsData>();
    EXPECT_EQ(made->Version, "0");
    EXPECT_LT(made->GetInstanceID(), 0) << "made at run time";
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"asset.Awake 0", "asset.OnEnable 0"}));
}

TEST_F(ResourcesTest, LoadTimeHooksAndPreloadedAssetsRunInTheirFixedOrderBeforeTheFirstScene) {
    h.WriteAsset("PlayerSettings.asset", R"({"Version":"2"})");
    LoadTimeHooks& hooks = h.engine().loadTimeHooks();
    // The later stage is registered first on purpose. The expected trace shows that the stage
    // decides the order, and registration order counts only within a stage.
    hooks.Add(RuntimeInitializeLoadType::AfterAssembliesLoaded, "code loaded 1", [this] {
        trace.Add("code loaded 1");
        // The entry is added before the throw, so the trace proves that the hook ran. The
        // exception is logged and the second hook still runs.
        throw base::InvalidOperationException("hook failed");
    });
    hooks.Add(RuntimeInitializeLoadType::SubsystemRegistration, "earliest 1", [this] { trace.Add("earliest 1"); });
    hooks.Add(RuntimeInitializeLoadType::AfterAssembliesLoaded, "code loaded 2", [this] {
        // This load finds the preloaded object, so the trace holds a single "asset.Awake 2".
        trace.Add(std::string("code loaded 2 sees the asset: ") +
                  (Resources::Load<PlayerSettingsData>("PlayerSettings") ? "yes" : "no"));
    });
    hooks.Add(RuntimeInitializeLoadType::SubsystemRegistration, "earliest 2", [this] { trace.Add("earliest 2"); });
    // This only registers the asset. It is loaded during Launch, between the two hook stages.
    Resources::AddPreloaded<PlayerSettingsData>("PlayerSettings");
    // An asset that is not found costs a warning and does not hold up the launch.
    Resources::AddPreloaded<PlayerSettingsData>("Missing");
    h.AddScene("Start", [this](Scene) { trace.Add("first scene"); });
    h.Launch();
    EXPECT_EQ(trace.Take(),
              (std::vector<std::string>{"earliest 1", "earliest 2", "asset.Awake 2", "asset.OnEnable 2",
                                        "code loaded 1", "code loaded 2 sees the asset: yes", "first scene"}));
    EXPECT_EQ(
        h.LoggedMessages(LogType::Exception),
        std::vector<std::string>{"Load-time hook code loaded 1 failed: System.InvalidOperationException: hook failed"});
    EXPECT_EQ(h.LoggedMessages(LogType::Warning), std::vector<std::string>{"Preloaded asset 'Missing' was not found."});
}

}  // namespace
}  // namespace engine
