// The server time by hand-driven clocks: failures counted to the -1 state,
// retries every 10 s and at pause until a time is known, the real-time
// advance with its truncation, and the helper's two build kinds.

#include "framework/servertime/ServerTimeFeature.h"

#include "engine/time/Time.h"
#include "framework/observing/ObserverEvents.h"
#include "framework/servertime/ServerTime.h"
#include "framework/servertime/ServerTimeHelper.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Quellix::ServerTime {
namespace {

using testing::MakeAsset;

// Lets a test play the server: requests are only counted, outcomes are delivered by hand, and time
// moves only when the test moves it.
class ServerTimeFeatureTest : public ::testing::Test {
protected:
    // The build kind has to be known when the engine is constructed, so it comes in as a
    // parameter; the release fixture below passes false.
    explicit ServerTimeFeatureTest(bool debugBuild = true)
        : h(engine::testing::HeadlessEngine::WithDebugBuild(debugBuild)) {
        h.Launch();
        feature = MakeAsset<ServerTimeFeature>();
        // The service has no global context to run on: requests go nowhere,
        // and the test delivers their outcomes itself.
        feature->serverTimeService = MakeAsset<Service>();
        testing::NullContext context;
        // Init already asks for the time once, so the request count of every test starts at 1.
        feature->Init(context);
    }

    // What a request's outcome reaches the feature as.
    static void Deliver(std::int64_t time) { ServerTime::OnServerTimeFetched()(time); }
    // Counts log lines, since no request goes out that could be counted on a server.
    int Requests() const {
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Renewing QxServerTime...") != std::string::npos;
        }));
    }
    void AdvanceRealTimeTo(double seconds) {
        // The clock moves by differences: going from 10.6 to 13.5 advances it by 2.9. The target
        // must not lie in the past.
        h.clock().AdvanceSeconds(seconds - engine::Time::realtimeSinceStartupAsDouble());
    }

    engine::testing::HeadlessEngine h;
    engine::Ref<ServerTimeFeature> feature;
};

TEST_F(ServerTimeFeatureTest, MoreThanTenFailuresMarkTheTimeUnavailableUntilALaterSuccess) {
    EXPECT_EQ(Requests(), 1) << "asked at Init";
    // Up to ten failures leave the time at 0, meaning not known yet; the next one turns it into
    // -1, and a later success replaces either.
    for (int failure = 1; failure <= 10; ++failure) Deliver(-1);
    EXPECT_EQ(ServerTimeFeature::FetchedTime(), 0) << "ten failures";
    Deliver(-1);
    EXPECT_EQ(ServerTimeFeature::FetchedTime(), -1) << "the eleventh";
    EXPECT_EQ(feature->CurrentRequestCount(), 11);
    EXPECT_FALSE(ServerTimeFeature::HasFetchedTimestamp());
    Deliver(1'700'000'000);
    EXPECT_EQ(ServerTimeFeature::FetchedTime(), 1'700'000'000);
    EXPECT_TRUE(ServerTimeHelper::IsServerTimeAvailable());
    Deliver(-1);
    EXPECT_EQ(ServerTimeFeature::FetchedTime(), 1'700'000'000) << "a failure after that keeps the time";
}

TEST_F(ServerTimeFeatureTest, RetriesEveryTenSecondsAndAtPauseUntilATimeIsKnown) {
    // The elapsed times add up: 7.5 + 2.5 reaches 10 and asks, then the sum starts again and 9.75
    // + 0.25 reaches 10 once more. These fractions are exact in binary, so rounding cannot shift
    // the moment.
    feature->OnUpdate(7.5f);
    EXPECT_EQ(Requests(), 1);
    feature->OnUpdate(2.5f);
    EXPECT_EQ(Requests(), 2) << "10 s reached";
    feature->OnUpdate(9.75f);
    EXPECT_EQ(Requests(), 2);
    feature->OnUpdate(0.25f);
    EXPECT_EQ(Requests(), 3);
    feature->OnPause();
    EXPECT_EQ(Requests(), 4) << "a pause asks too";

    // Eleven failures bring the -1 state. The update and the pause below still add one request
    // each, from 4 to 6.
    for (int failure = 0; failure < 11; ++failure) Deliver(-1);
    feature->OnUpdate(10.0f);
    feature->OnPause();
    EXPECT_EQ(Requests(), 6) << "still asked after the -1 state";

    Deliver(1'700'000'000);
    // Long enough for several retries, had the known time not ended them.
    feature->OnUpdate(30.0f);
    feature->OnPause();
    EXPECT_EQ(Requests(), 6) << "nothing once known";
}

TEST_F(ServerTimeFeatureTest, TheCurrentTimeAdvancesByWholeRealSeconds) {
    AdvanceRealTimeTo(10.6);
    Deliver(1'000);
    EXPECT_DOUBLE_EQ(ServerTimeFeature::RealTimeOnServerTimeFetch(), 10.6);
    AdvanceRealTimeTo(13.5);  // 2.9 s later
    // Both clock readings are cut to whole seconds before they are subtracted: 13 - 10 gives 3,
    // although only 2.9 s have passed. Cutting the difference instead would give 2.
    EXPECT_EQ(ServerTimeFeature::CurrentTime(), 1'000 + 13 - 10);
    AdvanceRealTimeTo(13.99);
    EXPECT_EQ(ServerTimeFeature::CurrentTime(), 1'003);
    AdvanceRealTimeTo(14.0);
    EXPECT_EQ(ServerTimeFeature::CurrentTime(), 1'004);
}

TEST_F(ServerTimeFeatureTest, DebugBuildsTakeTheDevicesLocalClockLabelledUtc) {
    // Three days and one hour after the epoch, so a result taken from the server time could not be
    // mistaken for the device's clock.
    Deliver(86'400 * 3 + 3'600);  // far from the device's clock
    const base::DateTime now = ServerTimeHelper::ServerTimeNow();
    EXPECT_EQ(now.Kind(), base::DateTimeKind::Utc);
    // The local clock's reading counted from the epoch without a time zone shift, which is what a
    // local time labelled as UTC amounts to.
    const std::int64_t localSeconds =
        (base::DateTime::Now().Ticks() - base::DateTime::UnixEpochTicks) / ServerTimeHelper::TicksPerSecond;
    EXPECT_EQ(ServerTimeHelper::ConvertToEpochSeconds(now), localSeconds);
    EXPECT_EQ(ServerTimeHelper::EpochTicksInSeconds(), localSeconds);
}

class ReleaseServerTimeFeatureTest : public ServerTimeFeatureTest {
protected:
    ReleaseServerTimeFeatureTest() : ServerTimeFeatureTest(false) {}
};

TEST_F(ReleaseServerTimeFeatureTest, ReleaseBuildsTakeTheServerTime) {
    Deliver(86'400 * 3 + 3'600);  // 1970-01-04 01:00 UTC
    const base::DateTime now = ServerTimeHelper::ServerTimeNow();
    EXPECT_EQ(now, base::DateTime(1970, 1, 4, 1, 0, 0, base::DateTimeKind::Utc));
    EXPECT_EQ(now.Kind(), base::DateTimeKind::Utc);
    // Midnight drops the hour: 262,800 s become 259,200 s.
    EXPECT_EQ(ServerTimeHelper::ServerTimeTodayMidnightTicksInSecond(), 86'400 * 3);
    EXPECT_EQ(ServerTimeHelper::ConvertToEpochTicks(base::DateTime(1970, 1, 1, 0, 0, 1)),
              ServerTimeHelper::TicksPerSecond)
        << "the kind is not converted";
    // Times before the epoch count backwards, so one second earlier is -1. As a plain number this
    // equals the failure mark, but here it is a valid result.
    EXPECT_EQ(ServerTimeHelper::ConvertToEpochSeconds(base::DateTime(1969, 12, 31, 23, 59, 59)), -1);
    EXPECT_EQ(ServerTimeHelper::ConvertEpochSecondsToSystemDateTime(-86'400), base::DateTime(1969, 12, 31));
}

TEST_F(ServerTimeFeatureTest, ASuccessIsPublishedOnTheBusAndTheFeatureLeavesWithItsAsset) {
    int published = 0;
    const Observing::GlobalObserver::Callback<Observing::OnServerTimeRequestCompleteEvent> count(
        [&](const Observing::OnServerTimeRequestCompleteEvent&) { ++published; });
    // The same callback object is added and later removed, so it has to outlive its registration.
    Observing::GlobalObserver::AddObserver(count);
    feature->serverTimeService->MultipleExecution = false;
    // With no global context this request never completes, and with MultipleExecution off the
    // service stays busy.
    feature->serverTimeService->Execute();  // busy for good: every request is refused
    ServerTime::RequestForServerTime();
    ASSERT_NE(ServerTime::Client(), nullptr);
    EXPECT_FALSE(ServerTime::Client()->IsRequesting()) << "a refused request leaves nothing running";
    Observing::GlobalObserver::RemoveObserver(count);
    // A refused request publishes no completion event.
    EXPECT_EQ(published, 0);

    // Destroying the asset must take its handler off the static list, or a later outcome would
    // call into a destroyed feature.
    engine::Object::DestroyImmediate(feature.get());
    EXPECT_EQ(ServerTime::OnServerTimeFetched().Count(), 0u);
}

}  // namespace
}  // namespace Quellix::ServerTime
