// The in-house event log and its sender against the loopback services: the
// lines on the wire; each entry ending sent or spooled whatever its
// completion; the spool emptied in order after an outage, across a restart
// of the sender; unreadable and leftover temporary files; reports off.

#include "framework/analytics/QuellixAnalyticsLogSender.h"

#include "engine/log/Debug.h"
#include "engine/system/SystemService.h"
#include "framework/analytics/QuellixAnalyticsNetwork.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/device/SystemInfoUtility.h"
#include "tests/support/native/LogServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Quellix::Analytics {
namespace {

using testing::FrameworkServices;
using Reply = FrameworkServices::Reply;
using Strings = std::vector<std::string>;

// Folder of the unsent entries. The outage test also searches the warnings for this text, so the
// two have to change together.
constexpr const char* kSpool = "qxLogs";

// The category is fixed because these events go straight to the sender; only the network test
// below sets up a category list.
AnalyticsEvent Event(const std::string& name, AnalyticsEventData data = {}) {
    return AnalyticsEvent(name, "Gameplay", data);
}

class EventLogTest : public ::testing::Test, protected testing::LogServices {
protected:
    // Each call makes another sender on the same service. The spool is on disk and outlives a
    // sender, so a second call in one test stands for a restart.
    std::unique_ptr<QuellixAnalyticsLogSender> Sender(bool sendReports = true) {
        return std::make_unique<QuellixAnalyticsLogSender>(service, sendReports);
    }
    void Answer(Reply reply) { services.Script(*service, std::move(reply)); }
    // The event names of the requests so far.
    Strings SentNames() const {
        // Cuts the name out of each line: 11 is the length of "event_name=", so
        // "event_name=One;;;version=..." gives "One". When no ";;;" follows, the length becomes
        // huge and substr stops at the end of the line.
        Strings names;
        for (const std::string& line : Sent("log")) {
            const std::size_t start = line.find("event_name=") + 11;
            names.push_back(line.substr(start, line.find(";;;", start) - start));
        }
        return names;
    }
};

TEST_F(EventLogTest, TheNetworkSendsOneLinePerEventOfItsCategories) {
    const auto network = testing::MakeAsset<QuellixAnalyticsNetwork>();
    network->AndroidService = service;
    network->SupportedEventCategories = {"Gameplay", "LTV", "Heartbeat"};
    network->KeyReplacements = {{"ad_type", "subtype"}, {"placement", "subtype"}, {"skin_name", "item"}};
    network->Init();

    // "UI" is missing from the supported categories, so this event must leave no line on the wire.
    AnalyticsEvent ui("Button_Click", "UI");
    network->LogEvent(ui, 0);
    // The sent name loses its "LTV_" prefix and gains the state, giving Ad_Interstitial_Fail. Two
    // keys map to subtype, and the second joins the first as "video[placement]menu" instead of
    // overwriting it.
    AnalyticsEvent ad("LTV_Ad_Interstitial", "LTV",
                      AnalyticsEventData{{"ad_type", AnalyticsValue("video")},
                                         {"placement", AnalyticsValue("menu")},
                                         {"skin_name", AnalyticsValue("doggy")},
                                         {"state", AnalyticsValue("fail")}});
    network->LogEvent(ad, 0);
    ASSERT_TRUE(Settle());  // requests in flight together may arrive in any order
    // The game mode is put in front of the name, giving Ranked_App_Exit. The forged uniqueid must
    // lose to the real one, which takes over its place in the line, ahead of version.
    AnalyticsEvent exit(
        "App_Exit", "Gameplay",
        AnalyticsEventData{{"game_mode", AnalyticsValue("ranked")}, {"uniqueid", AnalyticsValue("forged")}});
    network->LogEvent(exit, 0);
    ASSERT_TRUE(Settle());

    const std::string udid = ";;;uniqueid=" + ApplicationInfo::Udid();
    const std::string version = ";;;version=" + ApplicationInfo::Version();
    const std::string device = ";;;device=" + engine::SystemInfo::deviceModel() +
                               ";;;ios=" + SystemInfoUtility::SystemVersion() +
                               ";;;startdate=2024-01-01;;;starttime=00:00:00";
    // Added keys take the slots removed ones left, the most recently freed first, as the runtime's map does.
    EXPECT_EQ(Sent("log"),
              (Strings{
                  "event_category=LTV;;;event_name=Ad_Interstitial_Fail" + version + ";;;item=doggy" + udid +
                      ";;;state=fail;;;subtype=video[placement]menu" + device,
                  "event_category=Gameplay;;;event_name=Ranked_App_Exit;;;game_mode=ranked" + udid + version + device,
              }))
        << "the UI event is not sent";
    EXPECT_EQ(Sent("uid"), (Strings{ApplicationInfo::Udid(), ApplicationInfo::Udid()}));
    EXPECT_TRUE(Files(kSpool).empty());
}

TEST_F(EventLogTest, EveryEntryEndsSentOrSpooled) {
    // Shorter than the three-second delay of the fourth case, which therefore has to time out.
    service->Timeout = 1;
    struct Case {
        const char* name;
        Reply reply;
        bool spooled;
    };
    const Case cases[] = {
        {"success", FrameworkServices::Lines({"ok"}), false},
        {"an HTTP error", FrameworkServices::Status(500, "down"), true},
        {"a refusal line", FrameworkServices::ErrorLine(403, "Forbidden"), true},
        {"a reply past the time-out",
         FrameworkServices::Delayed(FrameworkServices::Lines({"ok"}), std::chrono::seconds(3)), true},
        {"a dropped connection", FrameworkServices::Dropped(FrameworkServices::Drop::BeforeStatusLine), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new sender, and a sender resends what it finds at its start, so a file
        // left by the previous case would spoil both the requests and the count.
        std::filesystem::remove_all(Folder(kSpool));
        Answer(c.reply);
        const auto sender = Sender();
        sender->LogEvent(Event("Game_Start"));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Files(kSpool).size(), c.spooled ? 1u : 0u);
    }
}

TEST_F(EventLogTest, OverlappingRequestsSettleTheirOwnEntries) {
    // The reply depends on the body and not on arrival order, so overlapping requests get a fixed
    // outcome: both names containing "First" fail and "Second" succeeds.
    services.Script(*service, [](const FrameworkServices::Request& request) {
        return request.body.find("First") != std::string::npos ? FrameworkServices::Status(500)
                                                               : FrameworkServices::Lines({"ok"});
    });
    const auto sender = Sender();
    sender->LogEvent(Event("First"));
    sender->LogEvent(Event("Second"));  // in the same second, while the first is out
    sender->LogEvent(Event("First_Again"));
    ASSERT_TRUE(Settle());
    // Both failures fall in the same second and want the same file name, so one of them gets "-1".
    // It is listed first because '-' sorts before '.'.
    EXPECT_EQ(Files(kSpool), (Strings{"63839664000-1.log", "63839664000.log"})) << "both failures kept, one name each";
    for (const std::string& file : Files(kSpool)) {
        const std::string entry = engine::File::ReadAllText(Folder(kSpool) / file);
        EXPECT_NE(entry.find("\"First"), std::string::npos) << "only the failed entries: " << entry;
    }

    // The single-run service refuses a request while one is out: that entry is spooled.
    std::filesystem::remove_all(Folder(kSpool));
    // Made after the folder is emptied, so it has nothing to resend that could occupy the single
    // request slot before "Second" does.
    const auto fresh = Sender();
    service->MultipleExecution = false;
    fresh->LogEvent(Event("Second"));
    fresh->LogEvent(Event("Refused"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Files(kSpool).size(), 1u);
    EXPECT_NE(engine::File::ReadAllText(Folder(kSpool) / Files(kSpool)[0]).find("Refused"), std::string::npos);
}

TEST_F(EventLogTest, AfterAnOutageTheSpoolEmptiesInOrderOneRequestAtATime) {
    Answer(FrameworkServices::Status(503));
    {
        const auto sender = Sender();
        for (const char* name : {"One", "Two", "Three"}) {
            sender->LogEvent(Event(name));
            ASSERT_TRUE(Settle());
            // Gives each entry a second of its own, so the file names ascend in the order the
            // events were logged.
            h.clock().AdvanceSeconds(1);
        }
    }
    ASSERT_EQ(Files(kSpool).size(), 3u);
    // Sorts ahead of the real entries, so resending has to step over it and not stop there.
    Plant(kSpool, "1.log", "{not json");
    // The content is a readable entry; only the name marks it as a leftover. "Torn" appearing
    // among the sent names would mean that the name was ignored.
    Plant(kSpool, "63839664000.log.tmp-1-0-0000",
          "{\"_Key\":1,\"Name\":\"Torn\",\"Category\":\"Gameplay\",\"EventData\":\"{}\"}");

    // Started again: the oldest readable entry is resent (and fails); nothing else goes.
    const auto sender = Sender();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SentNames(), (Strings{"One", "Two", "Three", "One"}));

    Answer(FrameworkServices::Lines({"ok"}));
    sender->LogEvent(Event("Back"));
    // Each success starts the next resend, so Back, One, Two and Three go out one after another.
    // The fifth pass leaves room for an unwanted extra request to show up.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Settle());
    EXPECT_EQ(SentNames(), (Strings{"One", "Two", "Three", "One", "Back", "One", "Two", "Three"}))
        << "each spooled entry once more, in order, each after the previous succeeded";
    EXPECT_EQ(Files(kSpool), (Strings{"1.log", "63839664000.log.tmp-1-0-0000"}))
        << "the unreadable file and the leftover stay, and nothing else";
    bool warned = false;
    for (const std::string& line : h.LoggedMessages(engine::LogType::Warning)) {
        warned = warned || line.find("qxLogs") != std::string::npos;
    }
    // The warning is required in debug builds only; in other builds the check passes with or
    // without it.
    EXPECT_TRUE(warned || !engine::Debug::isDebugBuild()) << "the unreadable file is named in a warning";
}

TEST_F(EventLogTest, WithReportsOffNothingIsSentOrSpooled) {
    // A readable entry, so its staying in place shows that switching reports off also stops the
    // resending at the start.
    Plant(kSpool, "5.log", "{\"_Key\":5,\"Name\":\"Old\",\"Category\":\"Gameplay\",\"EventData\":\"{}\"}");
    // A request that went out regardless would fail, and its entry could then turn up as a second
    // file.
    Answer(FrameworkServices::Status(500));
    const auto sender = Sender(false);
    sender->LogEvent(Event("Game_Start"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(services.RequestsTo(*service).empty());
    EXPECT_EQ(Files(kSpool), Strings{"5.log"});
}

}  // namespace
}  // namespace Quellix::Analytics
