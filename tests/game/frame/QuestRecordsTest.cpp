// The quest records read from their JSON: the settings table from the quests
// text, the back end's quest record by member name.

#include "game/frame/quests/QuestData.h"
#include "game/frame/quests/QuestsConfig.h"

#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using Vornak::Quests::QuestsConfig;
using Vornak::Quests::QuestType;

// The outer keys are the names of QuestType members. The two entries differ in each setting except
// that both have a reward, so a mix-up between them shows.
constexpr const char* kQuests = R"({
  "dailyReward": {"reward": {"fuds": 100, "randomGenes": 1}, "hasCondition": false,
                  "conditionText": "", "updateTimeHours": 24.0},
  "dailyLeaderboardMedium": {"reward": {"fuds": 250, "randomGenes": 2}, "hasCondition": true,
                             "conditionText": "Finish in the top 5", "updateTimeHours": 12.5}
})";

TEST(QuestsConfigTest, ReadsTheSettingsByQuestType) {
    // The table is static and outlives a test, so each test loads its own data first and does not
    // rely on running order.
    QuestsConfig::InitializeFromData(kQuests);
    EXPECT_EQ(QuestsConfig::JsonData(), kQuests);
    ASSERT_EQ(QuestsConfig::Data().Count(), 2u);
    const QuestsConfig::QuestData& medium = QuestsConfig::Data().At(QuestType::dailyLeaderboardMedium);
    EXPECT_EQ(medium.reward, (QuestsConfig::RewardData{250, 2}));
    EXPECT_TRUE(medium.hasCondition);
    EXPECT_EQ(medium.conditionText, "Finish in the top 5");
    // 12.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(medium.updateTimeHours, 12.5);
    EXPECT_EQ(QuestsConfig::Data().At(QuestType::dailyReward).reward.fuds, 100);

    // A later initialisation replaces the table whole.
    QuestsConfig::InitializeFromData(R"({"dailyReward": {"reward": {"fuds": 5}}})");
    ASSERT_EQ(QuestsConfig::Data().Count(), 1u);
    EXPECT_EQ(QuestsConfig::Data().At(QuestType::dailyReward).reward.fuds, 5);
}

TEST(QuestsConfigTest, TheGamesOwnQuestsTextReads) {
    // This reads the shipped asset from the source tree, so adding or removing a quest there means
    // changing the count below.
    QuestsConfig::Initialize((engine::testing::SourceDir() / "assets/Common Configs/quests.json").string());
    EXPECT_EQ(QuestsConfig::Data().Count(), 2u);
    EXPECT_TRUE(QuestsConfig::Data().ContainsKey(QuestType::dailyLeaderboardMedium));
}

TEST(QuestsConfigTest, FailuresKeepThePreviousTable) {
    QuestsConfig::InitializeFromData(kQuests);
    // Malformed text: the new text is kept, the table is not.
    EXPECT_THROW(QuestsConfig::InitializeFromData(R"({"dailyReward": )"), base::JsonException);
    EXPECT_EQ(QuestsConfig::JsonData(), R"({"dailyReward": )");
    EXPECT_EQ(QuestsConfig::Data().Count(), 2u);
    // This text is well-formed, but its key is refused. The table must survive a failure that
    // comes after parsing as well as one during it.
    EXPECT_THROW(QuestsConfig::InitializeFromData(R"({"weeklyQuest": {}})"), base::JsonException);
    EXPECT_EQ(QuestsConfig::Data().Count(), 2u);

    // A missing file changes nothing.
    QuestsConfig::InitializeFromData(kQuests);
    // The preceding load put the good text back, so the check below shows that a failed file read
    // leaves even the stored text alone, unlike malformed text.
    EXPECT_THROW(QuestsConfig::Initialize("/nonexistent/quests.json"), base::IOException);
    EXPECT_EQ(QuestsConfig::JsonData(), kQuests);
}

TEST(QuestsConfigTest, AFileWithAByteOrderMarkReads) {
    engine::testing::TemporaryFolder folder;
    const std::string path = (folder.path() / "quests.json").string();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Initialize opens it. Binary mode keeps the three UTF-8 mark bytes and the
    // line ends as written.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << kQuests;
    QuestsConfig::Initialize(path);
    EXPECT_EQ(QuestsConfig::Data().Count(), 2u);
}

TEST(QuestDataTest, TheBackEndRecordReadsByMemberName) {
    // Member names are matched as spelled here, upper-case initials in the outer record and
    // lower-case ones inside QuestConfigData, whose shape is that of a settings entry.
    const auto quest = engine::json::JsonConvert::DeserializeObject<Vornak::Quests::Dto::QuestData>(R"({
        "Quest": {"Id": 7, "Name": "Daily reward"},
        "StartTime": "2026-12-27T08:00:00Z", "EndTime": "2026-12-28T08:00:00Z",
        "WaitTimeSeconds": 86400000000, "IsCompleted": true,
        "QuestConfigData": {"reward": {"fuds": 100, "randomGenes": 1}, "hasCondition": true,
                            "conditionText": "Win", "updateTimeHours": 24}
    })");
    EXPECT_EQ(quest.Quest.Id, 7);
    EXPECT_EQ(quest.Quest.Name, "Daily reward");
    // The stamps are one day apart, so the difference checks that both were parsed as times.
    EXPECT_EQ((quest.EndTime - quest.StartTime).TotalHours(), 24.0);
    // The number is beyond the range of 32 bits, so a narrower field would lose it.
    EXPECT_EQ(quest.WaitTimeSeconds, 86400000000);
    EXPECT_TRUE(quest.IsCompleted);
    EXPECT_EQ(quest.QuestConfigData.reward.fuds, 100);
    EXPECT_EQ(quest.QuestConfigData.conditionText, "Win");
}

}  // namespace
