// The local configuration: cache or default by application version, the
// overwrite of typed fields from texts, and the warnings of its failures.

#include "framework/config/LocalConfigFeature.h"

#include "engine/application/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/Resources.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/config/LocalConfig.h"
#include "framework/files/Paths.h"
#include "framework/registry/FrameworkAssets.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace Quellix::testing {
namespace {

using engine::testing::HeadlessEngine;

// A nested group of fields, there to show that an overwrite reaches into it and leaves the fields
// it does not name alone.
struct TestSection {
    std::int32_t Limit = 1;
    std::string Label = "section";
};
VORNAK_FIELDS(TestSection, Limit, Label)

class TestConfig : public AppConfig {
public:
    // Each source has a Count of its own, so a result shows where it came from: 3 is built in, 5
    // is the editor asset, 10 the default file and 600 the cache.
    std::int32_t Count = 3;
    float Ratio = 1.0f;
    bool Enabled = false;
    std::string Name = "built-in";
    TestSection Section;
};
// Lists the fields by name for the overwrite from texts, including those of the base; a new field
// of the class needs an entry here as well.
VORNAK_FIELD_TABLE(TestConfig, VORNAK_BASE(AppConfig), VORNAK_FIELD(Count), VORNAK_FIELD(Ratio), VORNAK_FIELD(Enabled),
                   VORNAK_FIELD(Name), VORNAK_FIELD(Section))

class OtherConfig : public AppConfig {};
VORNAK_FIELDS(OtherConfig)

std::string ReadText(const std::filesystem::path& path) {
    // Reads the whole file unchanged; a file that cannot be opened gives an empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LocalConfigFeatureTest : public ::testing::Test {
protected:
    static constexpr const char* kVersion = "2.0";

    // The order matters: types are registered and assets written before the launch, and the
    // feature is loaded only after both.
    LocalConfigFeatureTest() : h(Versioned()) {
        FrameworkAssets::Register(h.engine().resources());
        h.engine().resources().types().Register<TestConfig>("TestConfig");
        h.WriteAsset("Config.asset", R"({"$type":"TestConfig","Name":"editor","Count":5})");
        // Count is given as the text "10" and has to be converted. Ratio, Enabled and Limit are
        // absent and keep their built-in values.
        h.WriteAsset("DefaultConfig.json", R"({"Count":"10","Section":{"Label":"default"}})");
        h.WriteAsset("LocalConfig.asset",
                     R"({"$type":"LocalConfigFeature","Config":"Config","DefaultConfigData":"DefaultConfig"})");
        h.Launch();
        ApplicationInfo::AutoSetup();
        feature = engine::Resources::Load<LocalConfigFeature>("LocalConfig");
        // The current configuration is static, so one left by an earlier test is cleared here; the
        // test of other types depends on finding none at first.
        LocalConfig::SetConfig(nullptr);
    }

    // Static because it runs in the initialiser of h, before the fixture's members exist.
    static HeadlessEngine::Options Versioned() {
        HeadlessEngine::Options options = HeadlessEngine::WithDebugBuild(true);
        options.application.version = kVersion;
        return options;
    }

    std::string Cache() const { return Paths::ConfigCachePath(); }
    void WriteCache(std::string_view text) const {
        // The stream creates a file but no folders, so the parent has to exist first. The
        // temporary stream closes at the end of its statement, so the text is on disk before Run.
        std::filesystem::create_directories(std::filesystem::path(Cache()).parent_path());
        std::ofstream(Cache(), std::ios::binary) << text;
    }
    // Returns what was published through LocalConfig and not the feature's own instance; the
    // reference is empty when the type does not match.
    engine::Ref<TestConfig> Run() {
        NullContext context;
        feature->Init(context);
        return LocalConfig::GetAppConfig<TestConfig>();
    }
    std::vector<std::string> Warnings() const { return h.LoggedMessages(engine::LogType::Warning); }

    // Declared before the feature, so the feature's reference is released while the engine still
    // exists.
    HeadlessEngine h;
    engine::Ref<LocalConfigFeature> feature;
};

TEST_F(LocalConfigFeatureTest, TheVersionChoosesBetweenTheCacheAndTheDefault) {
    // Leaves out Section.Label. In the cache case the label stays "section" and not "default",
    // which shows that the default file is not applied underneath the cache.
    constexpr const char* kCached = R"({"Count":"600","Ratio":"0.25","Enabled":"TRUE","Section":{"Limit":"7"}})";
    struct Case {
        const char* name;
        std::optional<std::string> storedVersion;  // none: first launch
        std::optional<std::string> cache;          // none: no file
        std::int32_t count;
        float ratio;
        bool enabled;
        std::int32_t limit;
        std::string label;
        bool warned;
        bool cacheKept;
    };
    // The cache is used only when the stored version equals the running one. A first launch or a
    // new version deletes it without a warning; with the same version, a missing or unusable cache
    // falls back to the default with a warning, and an unusable file is left in place.
    const Case cases[] = {
        {"first launch", std::nullopt, kCached, 10, 1.0f, false, 1, "default", false, false},
        {"same version, cache", kVersion, kCached, 600, 0.25f, true, 7, "section", false, true},
        {"same version, no cache", kVersion, std::nullopt, 10, 1.0f, false, 1, "default", true, false},
        {"same version, unreadable cache", kVersion, "{\"Count\":", 10, 1.0f, false, 1, "default", true, true},
        {"cache of another shape", kVersion, "[1,2]", 10, 1.0f, false, 1, "default", true, true},
        {"a new version", "1.9", kCached, 10, 1.0f, false, 1, "default", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both stored version and cache, since every run stores the version and would turn
        // a first launch into "same version".
        engine::PlayerPrefs::DeleteAll();
        std::filesystem::remove(Cache());
        // Leaving the key unset is what makes the case a first launch.
        if (c.storedVersion)
            engine::PlayerPrefs::SetString(LocalConfigFeature::APP_VERSION_PLAYER_PREFS_KEY, *c.storedVersion);
        if (c.cache) WriteCache(*c.cache);
        h.ClearLog();

        const engine::Ref<TestConfig> config = Run();
        ASSERT_TRUE(config);
        EXPECT_EQ(config.get(), feature->Instance().get());
        EXPECT_NE(config.get(), feature->Config.get()) << "a new instance";
        EXPECT_EQ(config->Count, c.count);
        EXPECT_EQ(config->Ratio, c.ratio);
        EXPECT_EQ(config->Enabled, c.enabled);
        EXPECT_EQ(config->Section.Limit, c.limit);
        EXPECT_EQ(config->Section.Label, c.label);
        // Neither text has a Name, so "editor" here would mean that the new instance was copied
        // from the asset.
        EXPECT_EQ(config->Name, "built-in") << "the editor values are not copied";
        EXPECT_EQ(Warnings().empty(), !c.warned);
        EXPECT_EQ(std::filesystem::exists(Cache()), c.cacheKept);
        EXPECT_EQ(engine::PlayerPrefs::GetString(LocalConfigFeature::APP_VERSION_PLAYER_PREFS_KEY), kVersion);
    }
    // The version is saved, not only set.
    const auto prefs =
        std::filesystem::path(engine::Application::persistentDataPath()) / engine::PreferenceStore::kFileName;
    EXPECT_NE(ReadText(prefs).find(LocalConfigFeature::APP_VERSION_PLAYER_PREFS_KEY), std::string::npos);
}

TEST_F(LocalConfigFeatureTest, WithoutANewInstanceTheAssetItselfKeepsItsEditorValues) {
    engine::PlayerPrefs::SetString(LocalConfigFeature::APP_VERSION_PLAYER_PREFS_KEY, kVersion);
    WriteCache(R"({"Ratio":"0.5","Enabled":"yes"})");
    // The overwrite now works on the loaded asset itself, so what the cache does not name keeps
    // its editor value.
    feature->UseNewInstance = false;
    const engine::Ref<TestConfig> config = Run();
    ASSERT_TRUE(config);
    EXPECT_EQ(config.get(), feature->Config.get());
    EXPECT_EQ(config->Name, "editor");
    EXPECT_EQ(config->Count, 5) << "absent from the cache, so the editor value stays";
    EXPECT_EQ(config->Ratio, 0.5f);
    EXPECT_FALSE(config->Enabled) << "a text that is no boolean leaves the field";
}

TEST_F(LocalConfigFeatureTest, GetAppConfigOfAnotherTypeIsNone) {
    // Nothing has been published yet, so even the right type finds none.
    EXPECT_FALSE(LocalConfig::GetAppConfig<TestConfig>());
    Run();
    // A request for the base type succeeds as well; a sibling type, though also an AppConfig, does
    // not.
    EXPECT_TRUE(LocalConfig::GetAppConfig<AppConfig>());
    EXPECT_FALSE(LocalConfig::GetAppConfig<OtherConfig>());
}

}  // namespace
}  // namespace Quellix::testing
