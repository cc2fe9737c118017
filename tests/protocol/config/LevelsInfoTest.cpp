/*
 * Checks the level borders and remaining masses that LevelsInfo derives from the levelsMass list.
 * LoadLevels has to run first in each test, since the static queries read what Initialize was
 * given. Levels count from 1, so level n begins at entry n - 1 of the list.
 */
#include <gtest/gtest.h>

#include "base/Exceptions.h"
#include "protocol/config/CommonPlayerData.h"
#include "protocol/config/ConfigsManager.h"
#include "protocol/config/LevelsInfo.h"

namespace {

using Vornak::Common::Config::LevelsInfo;

void LoadLevels() {
    Vornak::Common::Config::ConfigsManager configs;
    configs.AddConfigContent<Vornak::Common::Config::CommonPlayerData>(R"({"levelsMass": [0, 100, 300, 600, 1000]})");
    LevelsInfo::Initialize(configs);
}

TEST(LevelsInfoTest, BordersOfEachLevel) {
    LoadLevels();
    struct Case {
        int32_t level, from, to;
    };
    // Level 2 runs from entry 1 to entry 2, 100 to 300. Level 5 is the last and has no entry after
    // it, so both borders are 1000.
    for (const Case c : {Case{1, 0, 100}, Case{2, 100, 300}, Case{4, 600, 1000}, Case{5, 1000, 1000}}) {
        int32_t from = -1, to = -1;
        LevelsInfo::GetLevelMassBorders(c.level, from, to);
        EXPECT_EQ(from, c.from) << c.level;
        EXPECT_EQ(to, c.to) << c.level;
    }
    int32_t from = 0, to = 0;
    EXPECT_THROW(LevelsInfo::GetLevelMassBorders(0, from, to), base::IndexOutOfRangeException);
    EXPECT_THROW(LevelsInfo::GetLevelMassBorders(6, from, to), base::IndexOutOfRangeException);
}

TEST(LevelsInfoTest, NextLevelMassAndRemains) {
    LoadLevels();
    EXPECT_EQ(LevelsInfo::GetNextLevelMass(0), 0);
    EXPECT_EQ(LevelsInfo::GetNextLevelMass(4), 1000);
    EXPECT_FALSE(LevelsInfo::GetNextLevelMass(5).has_value());
    EXPECT_THROW(LevelsInfo::GetNextLevelMass(-1), base::IndexOutOfRangeException);
    // Level 3 begins at 300, so 250 leaves 50 and 420 gives -120, not cut off at zero. The last
    // level has nothing left to reach and gives 0.
    EXPECT_EQ(LevelsInfo::GetMassRemains(2, 250), 50);
    EXPECT_EQ(LevelsInfo::GetMassRemains(2, 420), -120);
    EXPECT_EQ(LevelsInfo::GetMassRemains(5, 1200), 0);
}

}  // namespace
