// The in-house event log's names and line pieces, without the wire.

#include "framework/analytics/QuellixAnalyticsNetwork.h"

#include "framework/analytics/QuellixAnalyticsEventInfo.h"
#include "framework/logs/SpoolFiles.h"

#include <gtest/gtest.h>

namespace Quellix::Analytics {
namespace {

TEST(QuellixAnalyticsNetworkNames, StateAndGameModeCompleteTheName) {
    struct Case {
        const char* name;
        const char* state;
        const char* gameMode;
        const char* processed;
    };
    // A state is appended and takes precedence over the game mode, which is put in front only when
    // there is no state: "won" with "ranked" gives Game_End_Won. Each part between underscores
    // gets a capital, and the double underscore in "team_death__match" is kept. A leading "LTV_"
    // is removed, and "LTV" alone leaves an empty name.
    const Case cases[] = {
        {"Ad_Video", "success", "", "Ad_Video_Success"},
        {"LTV_Ad_Interstitial", "fail", "", "Ad_Interstitial_Fail"},
        {"App_Exit", "", "ranked", "Ranked_App_Exit"},
        {"App_Launch", "", "unranked", "Unranked_App_Launch"},
        {"Game_End", "", "team_death__match", "Team_Death__Match_Game_End"},
        {"Game_End", "won", "ranked", "Game_End_Won"},
        {"Game_Start", "", "", "Game_Start"},
        {"LTV", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuellixAnalyticsNetwork::GetProcessedEventName(c.name, c.state, c.gameMode), c.processed);
    }
}

TEST(QuellixAnalyticsLogSenderLine, PairsFollowTheMapAndSemicolonsCannotForgeFields) {
    AnalyticsEventData data;
    // Fields are separated by ";;;", so each semicolon in a key or value is written as %3B. The
    // text after "timeout" therefore stays inside the reason field and does not become a second
    // event_name. The equals sign is left as it is.
    data.Set("reason", AnalyticsValue("timeout;;;event_name=Forged"));
    data.Set("k;ey", AnalyticsValue(2));
    data.Set("none", AnalyticsValue());
    const AnalyticsEvent event("Ad_Video_Fail", "LTV", data);
    EXPECT_EQ(
        QuellixAnalyticsLogSender::LogLine(event),
        "event_category=LTV;;;event_name=Ad_Video_Fail;;;reason=timeout%3B%3B%3Bevent_name=Forged;;;k%3Bey=2;;;none=");
    EXPECT_EQ(QuellixAnalyticsLogSender::ConvertEventDataToString(std::nullopt), "");
}

TEST(QuellixAnalyticsEventInfoTest, AttributesReadBackAsTheyWereWritten) {
    AnalyticsEventData data;
    data.Set("text", AnalyticsValue("a\"b"));
    data.Set("count", AnalyticsValue(3));
    // Larger than a 32-bit integer can hold, so the value must come back without being narrowed.
    data.Set("big", AnalyticsValue(5e9));
    data.Set("ratio", AnalyticsValue(0.25f));
    data.Set("flag", AnalyticsValue(false));
    data.Set("mode", AnalyticsValue(QxAnalyticsNetworkType::Tenjin));
    QuellixAnalyticsEventInfo info(AnalyticsEvent("Game_End", "Gameplay", data));
    // Turns the event into the text fields. Only those three are copied to the second object, as a
    // stored entry would carry them, and OnAfterDeserialize has to rebuild the event from them
    // alone.
    info.OnBeforeSerialize();
    QuellixAnalyticsEventInfo read;
    read.Name = info.Name;
    read.Category = info.Category;
    read.EventData = info.EventData;
    read.OnAfterDeserialize();
    ASSERT_TRUE(read.Event);
    EXPECT_EQ(QuellixAnalyticsLogSender::LogLine(*read.Event), QuellixAnalyticsLogSender::LogLine(*info.Event))
        << "a resent entry carries the line a fresh one had";

    // An array and a plain string are valid JSON but not objects, and "{" is cut short; all three
    // must throw.
    for (const char* bad : {"[1,2]", "{", "\"text\""}) {
        read.EventData = bad;
        EXPECT_ANY_THROW(read.OnAfterDeserialize()) << bad;
    }
}

TEST(SpoolFilesTest, EntriesByKeyAndCounterTemporaryFilesLeftOut) {
    int taken = 0;
    // The callback reports the first two candidates as taken and the third as free, and the third
    // path carries the counter 2.
    EXPECT_EQ(SpoolFiles::FreePath("/s", 42, [&](const std::string&) { return taken++ < 2; }), "/s/42-2.log");
    EXPECT_TRUE(SpoolFiles::IsTemporary("42.log.tmp-1a-0-00ff"));
    EXPECT_FALSE(SpoolFiles::IsTemporary("42-1.log"));
}

}  // namespace
}  // namespace Quellix::Analytics
