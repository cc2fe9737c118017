/*
 * These tests check a gate that opens a daily feature once per period. The saves hold the end of
 * the period last used, in epoch seconds; the gate is open once its clock is past that moment, and
 * updating moves the stored date to the next reset. The clock is either the server's, which counts
 * only once fetched, or the device's in its own zone. With auto collection the update happens by
 * itself, at creation, when the server time arrives or on the return from a pause.
 */
#include "game/frame/daily/DailyFeatureResetComponent.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "framework/observing/ObserverEvents.h"
#include "framework/servertime/ServerTime.h"
#include "framework/servertime/ServerTimeFeature.h"
#include "game/frame/daily/ServerClock.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace Vornak::testing {
namespace {

using base::DateTime;
using base::DateTimeKind;
using engine::testing::HeadlessEngine;
using Global::SavesController;

// All dates lie in December 2026, so a test names only the day and the time. The kind is part of
// the date and matters to the conversions between local time and UTC.
DateTime Utc(int day, int hour, int minute = 0, int second = 0) {
    return DateTime(2026, 12, day, hour, minute, second, DateTimeKind::Utc);
}
std::int64_t Seconds(DateTime date) { return ServerClock::ConvertToEpochSeconds(date); }

// The server's clock, set by hand.
struct ManualServerClock final : ServerClock::Source {
    // Nothing is fetched at first, so a gate on the server's clock has no time to go by until a
    // test provides it.
    bool fetched = false;
    DateTime now;
    bool IsServerTimeAvailable() const override { return fetched; }
    DateTime ServerTimeNow() const override { return now; }
};

class DailyGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is set before the launch and before a gate exists, so no gate can read
        // another clock first.
        ServerClock::SetSource(&server);
        h.Launch();
    }
    void SetDeviceUtc(DateTime utc) { h.clock().SetUtcTicks(utc.Ticks()); }
    // The device's clock so that its local reading, in whatever zone the machine has, is `local`.
    void SetDeviceLocal(DateTime local) {
        // SpecifyKind only relabels the date and ToUniversalTime then shifts it by the zone. One
        // hour ahead of UTC, a wanted 10:00 sets the device to 09:00 UTC, which reads as 10:00
        // again.
        SetDeviceUtc(DateTime::SpecifyKind(local, DateTimeKind::Local).ToUniversalTime());
    }
    DailyFeatureResetComponent& Gate(int resetHour, bool useLocalTime, bool autoCollect = false) {
        engine::GameObject& object = engine::GameObject::Create("Gate");
        // The object stays inactive while the fields are filled in, so the gate starts, in the
        // step below, with its hour, clock and key in place. A gate that starts without its key
        // raises an error.
        object.SetActive(false);
        auto& gate = object.AddComponent<DailyFeatureResetComponent>();
        gate._ResetHourUTC = resetHour;
        gate._UseLocalTime = useLocalTime;
        gate._AutoCollectReward = autoCollect;
        gate._DailyFeatureDataKey = "DaysOfPlaying";
        object.SetActive(true);
        h.Step();
        return gate;
    }

    HeadlessEngine h;
    ManualServerClock server;
};

// One situation and its outcome. `last` and `storedAfterUpdate` are ends of periods, not moments
// of use: using the feature on the 20th at 10:00 with a reset at midnight stores the 21st at
// 00:00.
struct GateCase {
    const char* name;
    int resetHour;
    std::optional<DateTime> last;  // stored; none: never used
    DateTime now;                  // by the clock in use
    bool useLocalTime;
    bool serverFetched;
    bool available;
    std::optional<DateTime> storedAfterUpdate;  // none: unchanged
};

TEST_F(DailyGateTest, AvailabilityAndTheStoredDateFollowTheDailyPeriodAndTheClock) {
    // The end itself still belongs to the period, and one second later the next one begins and
    // ends on the 22nd. With the reset at 18, 17:00 on the 20th lies in the period ending that
    // day, while 18:30 lies in the one ending on the 21st at 18:00.
    const std::vector<GateCase> cases = {
        {"a new period by the server", 0, Utc(20, 0), Utc(20, 10), false, true, true, Utc(21, 0)},
        {"the same period by the server", 0, Utc(21, 0), Utc(20, 10), false, true, false, Utc(21, 0)},
        {"the period's end reached is still the period", 0, Utc(21, 0), Utc(21, 0), false, true, false, Utc(21, 0)},
        {"a second past the end", 0, Utc(21, 0), Utc(21, 0, 0, 1), false, true, true, Utc(22, 0)},
        {"the server time not fetched: no clock", 0, Utc(20, 0), Utc(20, 10), false, false, false, std::nullopt},
        {"never used", 0, std::nullopt, Utc(20, 10), false, true, true, Utc(21, 0)},
        {"reset at 18, before it", 18, Utc(20, 18), Utc(20, 17), false, true, false, Utc(20, 18)},
        {"reset at 18, past it", 18, Utc(20, 18), Utc(20, 18, 30), false, true, true, Utc(21, 18)},
        {"the device's clock, whatever the server says", 0, Utc(20, 0), Utc(20, 10), true, false, true, Utc(21, 0)},
    };
    for (const GateCase& row : cases) {
        SCOPED_TRACE(row.name);
        // "Never used" is stored as 0, which lies before any of the clocks' times, so the gate is
        // open.
        SavesController::SetLastLoginDateEpochSeconds(row.last ? Seconds(*row.last) : 0);
        server.fetched = row.serverFetched;
        // The device's clock is five hours off the server's: each row reads only the one it names.
        server.now = row.useLocalTime ? row.now.AddHours(5) : row.now;
        if (row.useLocalTime) {
            SetDeviceLocal(row.now);
        } else {
            SetDeviceUtc(row.now.AddHours(-5));
        }
        // Auto collection is left off, so creating the gate does not move the stored date before
        // it is checked.
        DailyFeatureResetComponent& gate = Gate(row.resetHour, row.useLocalTime);
        EXPECT_EQ(gate.IsDailyFeatureAvailable(), row.available);
        const std::int64_t before = SavesController::LastLoginDateEpochSeconds();
        gate.UpdateDailyFeatureLoginDate();
        // Without a clock the update must leave the stored date alone, which is why the value read
        // before it is the expected one.
        EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(),
                  row.storedAfterUpdate ? Seconds(*row.storedAfterUpdate) : before);
        if (row.storedAfterUpdate) {
            // An update closes the gate for the rest of the period; if the stored end were not
            // past the present, the feature could be taken twice in a day.
            EXPECT_FALSE(gate.IsDailyFeatureAvailable());
        }
    }
}

TEST_F(DailyGateTest, TheLocalClockIsTheDevicesTimeInItsZone) {
    VORNAK_SKIP_IN_BROWSER_BUILD("TZ does not set the zone there");
    // In this notation the sign is reversed: "CET-1" is one hour ahead of UTC.
    const engine::testing::ScopedTimeZone cet("CET-1");
    SavesController::SetLastLoginDateEpochSeconds(Seconds(Utc(21, 0)));
    // 23:30 UTC is 00:30 of the 21st in the zone: a new period by the local clock, not by UTC.
    DailyFeatureResetComponent& gate = Gate(0, true);
    SetDeviceUtc(Utc(20, 23, 30));
    EXPECT_TRUE(gate.IsDailyFeatureAvailable());
    // From 00:30 local time to the next midnight are 23 hours 30 minutes. Counted by UTC only half
    // an hour would be left.
    EXPECT_EQ(gate.TimeLeftBeforeResetInString(), "23:30:00");
}

TEST_F(DailyGateTest, TheTimeLeftIsToTheEndOfThePeriod) {
    server.fetched = true;
    server.now = Utc(20, 10, 0, 5);
    DailyFeatureResetComponent& gate = Gate(0, false);
    // With the reset at midnight, 24:00:00 less 10:00:05 leaves 13:59:55.
    EXPECT_EQ(gate.TimeLeftBeforeResetInString(), "13:59:55");
    EXPECT_EQ(gate.TimeLeftBeforeReset(), base::TimeSpan(13, 59, 55));
}

TEST_F(DailyGateTest, TheServerTimeArrivingAndAReturnFromAPauseCollectOnTheirOwn) {
    SavesController::SetLastLoginDateEpochSeconds(Seconds(Utc(20, 0)));
    // Auto collection is on, but the server's time is not there yet, so creation leaves the stored
    // date as it is.
    DailyFeatureResetComponent& gate = Gate(0, false, true);
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(20, 0)));

    // The event before the time is there does nothing; with it, the date moves.
    Quellix::Observing::GlobalObserver::NotifyObservers(Quellix::Observing::OnServerTimeRequestCompleteEvent());
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(20, 0)));
    server.fetched = true;
    server.now = Utc(20, 10);
    Quellix::Observing::GlobalObserver::NotifyObservers(Quellix::Observing::OnServerTimeRequestCompleteEvent());
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(21, 0)));

    // A day later, a return from a pause collects again; going into the pause does not.
    server.now = Utc(21, 10);
    h.engine().NotifyPause(true);
    h.Step();
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(21, 0)));
    // The clock stands at 10:00 on the 21st, past the stored end at 00:00, so the return moves the
    // date to the 22nd. The pause itself saw the same clock and did nothing.
    h.engine().NotifyPause(false);
    h.Step();
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(22, 0)));

    // Disabled, it no longer hears the server time.
    gate.SetEnabled(false);
    server.now = Utc(22, 10);
    Quellix::Observing::GlobalObserver::NotifyObservers(Quellix::Observing::OnServerTimeRequestCompleteEvent());
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(22, 0)));
}

TEST_F(DailyGateTest, WithTheLocalClockItCollectsAtCreationAndIgnoresTheServerTime) {
    SavesController::SetLastLoginDateEpochSeconds(Seconds(Utc(20, 0)));
    // The device's clock has to be set before the gate is made, since with the local clock it
    // collects already in its first step.
    SetDeviceLocal(Utc(20, 10));
    Gate(0, true, true);
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(21, 0)));
    server.fetched = true;
    // Were the server's time used, the date would jump to the 26th.
    server.now = Utc(25, 10);
    Quellix::Observing::GlobalObserver::NotifyObservers(Quellix::Observing::OnServerTimeRequestCompleteEvent());
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(21, 0)));
}

TEST_F(DailyGateTest, AStoredValueThatIsNoDateCountsAsNeverUsed) {
    server.fetched = true;
    server.now = Utc(20, 10);
    // So many seconds lie far beyond the last date that can be represented. Reading them gives the
    // default date, and the gate opens instead of failing.
    SavesController::SetLastLoginDateEpochSeconds(std::numeric_limits<std::int64_t>::max());
    DailyFeatureResetComponent& gate = Gate(0, false);
    EXPECT_EQ(gate.LastLoginDate(), DateTime());
    EXPECT_TRUE(gate.IsDailyFeatureAvailable());
}

TEST_F(DailyGateTest, AGateWithoutItsKeyFailsAtCreation) {
    engine::GameObject& object = engine::GameObject::Create("Gate");
    object.AddComponent<DailyFeatureResetComponent>();
    // The gate starts in this step. Its exception does not reach the test: the engine catches and
    // logs it, so the message is looked for in the log.
    h.Step();
    const std::vector<std::string> errors = h.LoggedMessages(engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("The key for saving the user's daily feature data is not set!"), std::string::npos);
}

}  // namespace
}  // namespace Vornak::testing

namespace Vornak::testing {
namespace {

// The framework's server time as the clock (a release build: the fetched
// time advanced by real seconds), its fetch delivered by hand.
TEST(DailyGateServerTimeTest, WithoutAClockSetByHandTheFrameworksServerTimeIsRead) {
    HeadlessEngine h(HeadlessEngine::WithDebugBuild(false));
    h.Launch();
    auto feature = Quellix::testing::MakeAsset<Quellix::ServerTime::ServerTimeFeature>();
    feature->serverTimeService = Quellix::testing::MakeAsset<Quellix::Service>();
    Quellix::testing::NullContext context;
    feature->Init(context);
    SavesController::SetLastLoginDateEpochSeconds(Seconds(Utc(20, 0)));
    engine::GameObject& object = engine::GameObject::Create("Gate");
    auto& gate = object.AddComponent<DailyFeatureResetComponent>();
    // The reset hour and the choice of clock are left at their defaults, which the results below
    // show to be midnight and the server's time.
    gate._DailyFeatureDataKey = "DaysOfPlaying";
    EXPECT_FALSE(gate.IsDailyFeatureAvailable()) << "not fetched yet";

    // Plays the service's part by calling the fetch handler with the time in epoch seconds. Until
    // this call the gate stays shut, although the stored period ended ten hours earlier.
    Quellix::ServerTime::ServerTime::OnServerTimeFetched()(Seconds(Utc(20, 10)));
    EXPECT_TRUE(gate.IsDailyFeatureAvailable());
    EXPECT_EQ(gate.DateNow(), Utc(20, 10));
    gate.UpdateDailyFeatureLoginDate();
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), Seconds(Utc(21, 0)));
}

}  // namespace
}  // namespace Vornak::testing
