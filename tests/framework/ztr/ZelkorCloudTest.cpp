// The client's facade: set-up and its texts, templates and builders, the
// caller's maps, push preferences, quitting, and the settings asset.

#include "framework/ztr/ZelkorCloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/application/Application.h"
#include "engine/log/LogService.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/SessionMan.h"
#include "framework/ztr/ZTRClientException.h"
#include "tests/framework/ztr/ZtrTestbed.h"

namespace Quellix::ZTR::testing {
namespace {

// Matches a part of a message, so a test fixes the telling words and not the whole log line.
bool AnyHas(const std::vector<std::string>& messages, std::string_view text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

TEST(ZelkorCloudTest, SetUpNeedsABundleIDAKeyAndAnAddressThatMayCarryTheKey) {
    struct Case {
        const char* name;
        std::function<void(ZtrTestbed::Options&)> change;
        bool ready;
        const char* error;  // nullptr: none
        const char* bundle;
    };
    // An empty or "-" bundle ID falls back to the application's identifier, which the testbed sets
    // to com.quellix.app. Set-up therefore fails for the bundle only when both are empty.
    const Case cases[] = {
        {"ready", [](ZtrTestbed::Options&) {}, true, nullptr, "com.quellix.test"},
        {"a \"-\" bundle ID", [](ZtrTestbed::Options& o) { o.settings->bundle = "-"; }, true, nullptr,
         "com.quellix.app"},
        {"an empty bundle ID", [](ZtrTestbed::Options& o) { o.settings->bundle = ""; }, true, nullptr,
         "com.quellix.app"},
        {"no bundle ID at all",
         [](ZtrTestbed::Options& o) {
             // Clearing the setting alone would still leave the identifier as a fallback, so both
             // have to go.
             o.settings->bundle = "";
             o.applicationIdentifier = "";
         },
         false, "App bundle ID \"\" is invalid!", ""},
        {"no key", [](ZtrTestbed::Options& o) { o.settings->apiKey = ""; }, false, "API key \"\" is invalid!",
         "com.quellix.test"},
        {"plain HTTP to another host",
         [](ZtrTestbed::Options& o) {
             o.settings->postLog = "http://cloud.zelkor.invalid/analytics/sendRawData";
             // With the batch address empty, the plain HTTP address is the only upload address
             // left to judge.
             o.settings->postLogBatch = "";
         },
         false, "Endpoint \"http://cloud.zelkor.invalid/analytics/sendRawData\" is neither HTTPS nor loopback",
         "com.quellix.test"},
        {"one upload address is enough", [](ZtrTestbed::Options& o) { o.settings->postLog = ""; }, true, nullptr,
         "com.quellix.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZtrTestbed run(ZtrTestbed::WithOptions(c.change));
        run.Launch();
        EXPECT_EQ(ZelkorCloud::IsReadyToUpload(), c.ready);
        EXPECT_EQ(ZelkorCloud::AppBundleID(), c.bundle);
        // A failed set-up still creates the queue; it only withholds the permission to send, which
        // is why records can gather below.
        EXPECT_EQ(ZelkorCloud::Queue()->CanSendFreely(), c.ready);
        const auto errors = run.Logged(engine::LogType::Error);
        if (c.error == nullptr) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            EXPECT_TRUE(AnyHas(errors, c.error)) << (errors.empty() ? "no error" : errors.front());
        }
        // The key never reaches the log.
        for (const engine::LogEntry& entry : run.h.logged()) {
            EXPECT_EQ(entry.message.find("test-key"), std::string::npos);
        }
        // The session start is the record expected here, since the test itself logs nothing.
        EXPECT_FALSE(run.Queued("s").empty());  // records are collected either way
    }
}

TEST(ZelkorCloudTest, ASecondSetUpOnceReadyWarnsUnlessSilent) {
    ZtrTestbed run;
    run.Launch();
    EXPECT_TRUE(run.Logged(engine::LogType::Warning).empty());  // the hook's and the focus gain's are silent
    // Passing false asks for the warning; the set-up calls made during Launch left the log without
    // one.
    ZelkorCloud::Current()->SetupAPIRequirements(false);
    EXPECT_TRUE(AnyHas(run.Logged(engine::LogType::Warning), "SDK is already initialized."));
}

TEST(ZelkorCloudTest, WithoutTheSettingsAssetSessionsStartButNothingIsRecorded) {
    // An empty settings option makes the testbed skip writing the asset, so there is nothing to
    // preload.
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings.reset(); }));
    run.Launch();
    EXPECT_TRUE(AnyHas(run.Logged(engine::LogType::Warning),
                       "No ZelkorCloud.asset instance! Was it removed from preloaded assets?"));
    EXPECT_EQ(ZelkorCloud::SessionMan().SessionCount(), 1);
    // Sessions are counted without a queue, but an event has nowhere to go. LogEvent must cope
    // with the null queue, and LogQueue() must still return something that can be asked whether it
    // is empty.
    EXPECT_EQ(ZelkorCloud::Queue(), nullptr);
    ZelkorCloud::Advanced::LogEvent("Dropped", RecordMap());
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
    // Without an asset the getters answer with fixed defaults: the default grace and an empty
    // version text.
    EXPECT_EQ(ZelkorCloud::Advanced::MultitaskGraceInterval(), ZelkorCloud::DEFAULT_MULTITASK_GRACE);
    EXPECT_EQ(ZelkorCloud::Advanced::ClientVersion().ToString(), "");
}

TEST(ZelkorCloudTest, AfterQuittingNothingIsCollected) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    ZelkorCloud::Advanced::LogEvent("Before", RecordMap());
    // Shutdown sends the quitting notification, which writes the waiting records to the spool and
    // drops the queue. The checks after it run while the testbed is still alive, so they see the
    // client's state after quitting and before its reset.
    run.h.engine().Shutdown();
    EXPECT_TRUE(ZelkorCloud::Advanced::IsCollectionDisabled());
    EXPECT_EQ(ZelkorCloud::Queue(), nullptr);
    const auto files = run.SpoolFiles();
    ASSERT_EQ(files.size(), 1u);  // the queue, written at quit
    // Taken after the shutdown and before the late calls, so a late event that was counted would
    // show up as a difference.
    const int events = ZelkorCloud::SessionMan().EventCount();
    ZelkorCloud::Advanced::LogEvent("After", RecordMap());
    ZelkorCloud::Dimensions().Set("late", true);
    ZelkorCloud::SendLogsNow();
    EXPECT_TRUE(ZelkorCloud::LogQueue().empty());
    EXPECT_EQ(ZelkorCloud::SessionMan().EventCount(), events);
    // Compares file names only: the late calls may neither add a spool file nor remove the one
    // written at quit.
    EXPECT_EQ(run.SpoolFiles(), files);
}

TEST(ZelkorCloudTest, ACallersDictionaryIsOnlyReadAPoolMapIsRecycled) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    // A caller's own map comes in as a const CallerMap, so logging has to copy from it. The entry
    // must still be there afterwards, unlike with a pool map that is handed over.
    const CallerMap mine{{"score", std::any(int64_t{12})}};
    ZelkorCloud::Advanced::LogEvent("Mine", mine);
    ASSERT_EQ(mine.Count(), 1u);
    EXPECT_EQ(std::any_cast<int64_t>(mine.At("score")), 12);

    RecordMap pooled = InternalPools::GetMap();
    pooled->Set("score", int64_t{7});
    // A raw pointer is kept on purpose: a second RecordMap would count as another holder and keep
    // the map from being recycled.
    const Ostrel::JsonObject* address = pooled.get();
    // Read after GetMap has taken its map out, so the increase of one is exactly the return of
    // that map.
    const int32_t spare = InternalPools::Counted().spare;
    // The move gives up the test's only reference, which leaves the client free to clear the map
    // and put it back.
    ZelkorCloud::Advanced::LogEvent("Pooled", std::move(pooled));
    EXPECT_EQ(InternalPools::Counted().spare, spare + 1);
    const RecordMap again = InternalPools::GetMap();
    EXPECT_EQ(again.get(), address);  // the same map, cleared
    EXPECT_EQ(again->Count(), 0);
    // The queued record still reads 7 although the pooled map has been cleared and handed out
    // again, so the record must own a copy of the values.
    EXPECT_EQ(Integer(*AsRecordMap(Column(run.Queued("e").back(), "custom")), "score"), 7);

    // A map someone else still holds is never cleared.
    RecordMap shared = InternalPools::GetMap();
    shared->Set("kept", true);
    // This second reference outlives the call. Clearing the map on return would empty it under the
    // reader, so its one entry has to survive.
    const RecordMap reader = shared;
    ZelkorCloud::Advanced::LogEvent("Shared", std::move(shared));
    EXPECT_EQ(reader->Count(), 1);
}

TEST(ZelkorCloudTest, TemplatesAreLoggedWithTheirMapsAndClonedIntoPoolCopies) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    // No template has this name, so the event is logged with its name alone and has no "custom"
    // column at all, not an empty one.
    ZelkorCloud::LogEvent("Bare");
    EXPECT_FALSE(run.Queued("e").back()->ContainsKey("custom"));
    EXPECT_EQ(Text(run.Queued("e").back(), "name"), "Bare");

    RecordMap attributes = InternalPools::GetMap();
    attributes->Set("mode", std::string("duel"));
    const Ostrel::JsonObject* kept = attributes.get();
    // The template takes over the map. From here on kept only serves to compare addresses.
    ZelkorCloud::ReceiveEventTemplate(EventBuilder("Match", EventMap(std::move(attributes))));
    ZelkorCloud::LogEvent("Match");
    // Logged twice because one event could not show the difference: had the first one recycled the
    // template's map, the second would have lost "mode".
    ZelkorCloud::LogEvent("Match");
    EXPECT_EQ(Text(*AsRecordMap(Column(run.Queued("e").back(), "custom")), "mode"), "duel");
    EXPECT_EQ(ZelkorCloud::GetEventTemplate("Match").Attributes.Pooled()->get(), kept);  // left alone

    // The clone gets a new name, loses the template mark and holds a map of its own. Logging it
    // can then recycle that copy without touching the template's attributes.
    EventBuilder clone = ZelkorCloud::BuildEvent("Rematch", "Match");
    EXPECT_EQ(clone.EventName(), "Rematch");
    EXPECT_FALSE(clone.IsTemplate);
    ASSERT_NE(clone.Attributes.Pooled(), nullptr);
    EXPECT_NE(clone.Attributes.Pooled()->get(), kept);
    clone.LogNow();
    EXPECT_EQ(Text(run.Queued("e").back(), "name"), "Rematch");
    // An unknown template is no error: the builder comes back without a map. An empty builder as
    // the source likewise still receives the new name.
    EXPECT_EQ(ZelkorCloud::BuildEvent("Fresh", "Unknown").Attributes.HasMap(), false);
    EXPECT_EQ(ZelkorCloud::BuildEvent("Named", EventBuilder()).EventName(), "Named");
    // A clone made under the template's own name stays a template, whereas the renamed one above
    // did not.
    EXPECT_EQ(ZelkorCloud::GetEventTemplate("Match").MakeClone("Match").IsTemplate, true);

    // Counted after the clone was logged, so its map does not disturb the sum. The first delete
    // returns the template's map and adds one; the second finds nothing and adds none.
    const int32_t spare = InternalPools::Counted().spare;
    EXPECT_TRUE(ZelkorCloud::DeleteEventTemplate("Match"));
    EXPECT_FALSE(ZelkorCloud::DeleteEventTemplate("Match"));
    EXPECT_EQ(InternalPools::Counted().spare, spare + 1);
    ZelkorCloud::LogEvent("Match");
    EXPECT_FALSE(run.Queued("e").back()->ContainsKey("custom"));
}

TEST(ZelkorCloudTest, ThePushPreferenceReachesLaterRecords) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    struct Case {
        PushDeliveryStyle style;
        bool hasPush;
        const char* status;
    };
    // The last case is a value outside the named styles. The flag is false only for Disabled, so 9
    // gives true, while the text falls back to "Disabled"; the two columns then disagree, and the
    // test fixes that.
    for (const Case& c : {Case{PushDeliveryStyle::Disabled, false, "Disabled"},
                          Case{PushDeliveryStyle::Quietly, true, "Enabled (delivered quietly)"},
                          Case{PushDeliveryStyle::Prominently, true, "Enabled (prominent)"},
                          Case{static_cast<PushDeliveryStyle>(9), true, "Disabled"}}) {
        ZelkorCloud::NotifyPushPreference(c.style);
        ZelkorCloud::Advanced::LogEvent("Push", RecordMap());
        // A record takes the preference in force when it is logged, so only the newest event is
        // checked.
        EXPECT_EQ(Flag(run.Queued("e").back(), "has_push"), c.hasPush);
        EXPECT_EQ(Text(run.Queued("e").back(), "push_status"), c.status);
    }
}

TEST(ZelkorCloudTest, TheSettingsAssetReadsItsFieldsAndTheirDefaults) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) {
        o.settings->interval = "2m";
        o.settings->capacity = 7;
    }));
    run.Launch();
    const engine::Ref<ZelkorCloud> settings = ZelkorCloud::Current();
    ASSERT_TRUE(settings);
    // The asset holds "2.4.1-beta"; this form of the version leaves the suffix out.
    EXPECT_EQ(settings->m_ClientVersion.ToSemverString(true), "2.4.1");
    EXPECT_EQ(settings->m_RuntimeUploadInterval, Ostrel::TimeInterval::OfMinutes(2));
    EXPECT_EQ(ZelkorCloud::Queue()->PostInterval(), Ostrel::TimeInterval::OfMinutes(2));
    EXPECT_EQ(ZelkorCloud::Queue()->QueueCap(), 7);
    EXPECT_EQ(ZelkorCloud::Endpoints().Timeout, 30);
    EXPECT_EQ(ZelkorCloud::LogDirectory(), engine::Application::persistentDataPath() + "/ztr/logs");

    // Built directly and not loaded from an asset, so these are the values the fields have before
    // any setting is read.
    ZelkorCloud defaults;
    EXPECT_TRUE(defaults.m_AutoInitialize && defaults.m_AutoLoadLogsFromDisk && defaults.m_AutoStartRuntimeUploading);
    EXPECT_EQ(defaults.m_MultitaskGraceInterval, Ostrel::TimeInterval::OfSeconds(60));
    // This is 30 days: 30 times 86,400 seconds.
    EXPECT_EQ(defaults.m_GeoIPRequestInterval, Ostrel::TimeInterval::OfSeconds(2'592'000));
    EXPECT_EQ(defaults.m_LogQueueCapacity, 5);
    EXPECT_EQ(defaults.m_APIKey, "");
    EXPECT_EQ(defaults.m_Endpoints.Timeout, ZelkorCloud::DEFAULT_WWW_TIMEOUT);
    EXPECT_EQ(defaults.m_Endpoints.PostLog, "https://cloud.zelkor.invalid/analytics/sendRawData");
    EXPECT_EQ(defaults.m_EndpointsInEditor.PostLogBatch, "https://cloud.zelkor.invalid/analytics/sendBatchTest");
    EXPECT_FALSE(defaults.m_OnLogsSent.IsEnabled());

    // The editor's checks.
    defaults.m_AppBundleID = "";
    // An interval can count frames or time, and the grace has to be time. Validation warns about
    // the frames and changes the unit, and the empty bundle ID is filled in during the same call.
    defaults.m_MultitaskGraceInterval = Ostrel::TimeInterval::OfFrames(90);
    defaults.m_ClientVersion = Ostrel::SerialVersion("");
    defaults.OnValidate();
    EXPECT_EQ(defaults.m_AppBundleID, "com.quellix.app");
    EXPECT_FALSE(defaults.m_MultitaskGraceInterval.TicksAreFrames());
    EXPECT_TRUE(AnyHas(run.Logged(engine::LogType::Warning),
                       "Field \"Multitask Grace Interval\" should not use \"Frames\" as the interval unit."));
}

TEST(ZelkorCloudTest, TheClientsErrorNamesItsReporterAndContext) {
    // The message uses the class name without its namespace. The method follows after a dot, and
    // an empty method name drops the dot as well.
    EXPECT_STREQ(ZTRClientException(typeid(LogQueue), "Receive").what(),
                 "ZelkorCloud (package) client errored: \"LogQueue.Receive\"");
    EXPECT_STREQ(ZTRClientException(typeid(SessionMan), "").what(),
                 "ZelkorCloud (package) client errored: \"SessionMan\"");
}

TEST(ZelkorCloudTest, LowMemoryIsIgnoredWhileQuittingOrBelowTheThreshold) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    *run.usedMiB = 476;  // the threshold: half of the 954 MiB in 1000 MB
    // Ignored at 476 and accepted at 477 in the last step, so the two readings pin the limit to
    // within one MiB.
    run.h.engine().NotifyLowMemory();
    EXPECT_FALSE(ZelkorCloud::Queue()->HasLowMemory());
    *run.usedMiB = 900;
    // At 900 MiB the memory is well over the limit, so only the quitting flag can be what holds
    // the notification back.
    Ostrel::ActiveScene::SetQuitting(true);
    run.h.engine().NotifyLowMemory();
    // Has to be cleared before the last step, or that notification would be ignored too.
    Ostrel::ActiveScene::SetQuitting(false);
    EXPECT_FALSE(ZelkorCloud::Queue()->HasLowMemory());
    *run.usedMiB = 477;
    run.h.engine().NotifyLowMemory();
    EXPECT_TRUE(ZelkorCloud::Queue()->HasLowMemory());
}

}  // namespace
}  // namespace Quellix::ZTR::testing
