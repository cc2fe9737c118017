// The shared configuration as its readers take it: only a local
// configuration of the game's type counts.

#include "game/frame/config/SharedAppConfig.h"

#include "framework/config/LocalConfig.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace Vornak::Config::testing {
namespace {

using engine::testing::HeadlessEngine;
using Quellix::LocalConfig;

// The lookup goes by the type of the configuration that is set, so there are three cases: none,
// one of the framework's plain type, and one of the game's type.
TEST(SharedAppConfigTest, TheLocalConfigurationCountsOnlyWhenItIsASharedAppConfig) {
    HeadlessEngine h;
    h.Launch();
    // Starts with an object in it, so that the check after the failed call shows that a failure
    // empties the result and does not leave the old one.
    engine::Ref<SharedAppConfig> found = engine::ScriptableObject::CreateInstance<SharedAppConfig>();
    LocalConfig::SetConfig(nullptr);
    EXPECT_FALSE(SharedAppConfig::TryGetLocalConfig(found));
    EXPECT_FALSE(found);
    LocalConfig::SetConfig(engine::ScriptableObject::CreateInstance<Quellix::AppConfig>());
    EXPECT_FALSE(SharedAppConfig::TryGetLocalConfig(found));
    const auto shared = engine::ScriptableObject::CreateInstance<SharedAppConfig>();
    LocalConfig::SetConfig(shared);
    EXPECT_TRUE(SharedAppConfig::TryGetLocalConfig(found));
    // The caller gets the very object that was set, not a copy.
    EXPECT_EQ(found.get(), shared.get());
    // The configuration is static and would otherwise be seen by the next test.
    LocalConfig::SetConfig(nullptr);
}

TEST(SharedAppConfigTest, TheDailyLoginTimeIsReadFromASharedAppConfigOnly) {
    HeadlessEngine h;
    h.Launch();
    LocalConfig::SetConfig(engine::ScriptableObject::CreateInstance<Quellix::AppConfig>());
    // A configuration of the plain type gives no time at all, not the default "18:00" that a fresh
    // game configuration holds.
    EXPECT_EQ(SharedAppConfig::LocalDailyLoginTime(), std::nullopt);
    const auto shared = engine::ScriptableObject::CreateInstance<SharedAppConfig>();
    EXPECT_EQ(SharedAppConfig::DailyLoginTimeOf(*shared), "18:00");
    shared->GameplayConfig.DailyLoginTime = "06:30";
    // The time was changed before the object was set, and the local reading gives the changed
    // value.
    LocalConfig::SetConfig(shared);
    EXPECT_EQ(SharedAppConfig::LocalDailyLoginTime(), "06:30");
    EXPECT_EQ(SharedAppConfig::DailyLoginTimeOf(*engine::ScriptableObject::CreateInstance<Quellix::AppConfig>()),
              std::nullopt);
    LocalConfig::SetConfig(nullptr);
}

}  // namespace
}  // namespace Vornak::Config::testing
