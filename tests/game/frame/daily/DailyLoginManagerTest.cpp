/*
 * Drives the daily login step on a headless engine whose clock is set by hand, and checks when the
 * reward is offered and where its daily time comes from. Step builds the component and runs its
 * Initialize routine to the end; a test then moves the clock and asks IsRewardAvailable. That
 * question is also the claim: a true answer stores the current moment through SavesController and
 * changes what later questions give. The readings in a test therefore depend on their order. The
 * shared configuration readers have to be in place before Step, because Initialize takes the start
 * time from them.
 */
#include "game/frame/daily/DailyLoginManager.h"

#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/config/AppConfig.h"
#include "game/frame/daily/SharedDailyLoginTime.h"
#include "game/frame/global/SavesController.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vornak::testing {
namespace {

using base::DateTime;
using base::DateTimeKind;
using engine::testing::HeadlessEngine;

DateTime Local(int day, int hour, int minute) { return DateTime(2026, 12, day, hour, minute, 0, DateTimeKind::Local); }

class DailyLoginTest : public ::testing::Test {
protected:
    void SetUp() override { h.Launch(); }
    // The device's clock at a local reading, in whatever zone the machine has.
    void At(DateTime local) { h.clock().SetUtcTicks(local.ToUniversalTime().Ticks()); }
    // Without an argument the component keeps its own default time. A given text goes in before
    // Initialize runs, since that is where it takes effect.
    DailyLoginManagerComponent& Step(std::optional<std::string> startTime = std::nullopt) {
        auto& step = engine::GameObject::Create("DailyLogin").AddComponent<DailyLoginManagerComponent>();
        if (startTime) step._dailyLoginStartTime = *startTime;
        engine::Routine routine = step.Initialize();
        // Runs the routine by hand, so no engine frame has to pass before the step is ready.
        while (routine.MoveNext()) {
        }
        return step;
    }

    HeadlessEngine h;
};

TEST_F(DailyLoginTest, TheRewardComesOnceADayFromTheDailyTime) {
    DailyLoginManagerComponent& login = Step();
    EXPECT_EQ(DailyLoginManager::Manager(), &login);
    struct Moment {
        DateTime local;
        bool available;
    };
    // The default time is 18:00. The 20th at 18:01 takes that day's reward, so 23:59 gets nothing.
    // On the 21st the exact minute 18:00 is still too early and 18:01 is not. The missed days up
    // to the 25th cause no trouble: the next question simply succeeds.
    for (const Moment moment :
         {Moment{Local(20, 17, 59), false}, Moment{Local(20, 18, 1), true}, Moment{Local(20, 23, 59), false},
          Moment{Local(21, 17, 0), false}, Moment{Local(21, 18, 0), false}, Moment{Local(21, 18, 1), true},
          Moment{Local(25, 19, 0), true}}) {
        SCOPED_TRACE(moment.local.ToString());
        At(moment.local);
        EXPECT_EQ(login.IsRewardAvailable(), moment.available);
    }
    // The claim is stored as UTC.
    EXPECT_EQ(Global::SavesController::DailyLoginDate()->Ticks(), Local(25, 19, 0).ToUniversalTime().Ticks());
}

TEST_F(DailyLoginTest, TheDayOfAClaimIsTheLocalDay) {
    VORNAK_SKIP_IN_BROWSER_BUILD("TZ does not set the zone there");
    // In this notation the sign is reversed: CET-1 lies one hour ahead of UTC.
    const engine::testing::ScopedTimeZone cet("CET-1");
    DailyLoginManagerComponent& login = Step("00:15");
    h.clock().SetUtcTicks(DateTime(2026, 12, 20, 23, 30, 0, DateTimeKind::Utc).Ticks());  // 00:30 on the 21st there
    EXPECT_TRUE(login.IsRewardAvailable());
    // This is 20:00 on the 21st local time. Comparing UTC dates would see the 20th and the 21st
    // and wrongly grant a second reward.
    h.clock().SetUtcTicks(
        DateTime(2026, 12, 21, 19, 0, 0, DateTimeKind::Utc).Ticks());  // a later UTC day, same local one
    EXPECT_FALSE(login.IsRewardAvailable());
    // Now 00:30 on the 22nd local time, past 00:15 on a new local day, although the UTC date has
    // not changed since the last question.
    h.clock().SetUtcTicks(DateTime(2026, 12, 21, 23, 30, 0, DateTimeKind::Utc).Ticks());
    EXPECT_TRUE(login.IsRewardAvailable());
}

TEST_F(DailyLoginTest, TheSharedConfigurationNamesTheTimeAtStartAndWhenUpdated) {
    // Captured by reference below, so the reader recognises the configuration assigned later in
    // the test.
    Quellix::AppConfig* shared = nullptr;
    SharedDailyLoginTime::SetReaders([] { return std::optional<std::string>("07:00"); },
                                     [&](const Quellix::AppConfig& config) {
                                         return &config == shared ? std::optional<std::string>("21:30:00")
                                                                  : std::nullopt;
                                     });
    DailyLoginManagerComponent& login = Step();
    EXPECT_EQ(login.DailyLoginTime(), base::TimeSpan(7, 0, 0));

    engine::Ref<Quellix::AppConfig> other = engine::ScriptableObject::CreateInstance<Quellix::AppConfig>();
    engine::Ref<Quellix::AppConfig> config = engine::ScriptableObject::CreateInstance<Quellix::AppConfig>();
    shared = config.get();
    // The reader answers nothing for this one, which leaves the time as it was.
    other->NotifyObservers();
    EXPECT_EQ(login.DailyLoginTime(), base::TimeSpan(7, 0, 0));
    config->NotifyObservers();
    EXPECT_EQ(login.DailyLoginTime(), base::TimeSpan(21, 30, 0));
    // 21:00 is past the old 07:00 but before 21:30, so a refusal here shows that the updated time
    // is the one in force.
    At(Local(20, 21, 0));
    EXPECT_FALSE(login.IsRewardAvailable());
    At(Local(20, 21, 31));
    EXPECT_TRUE(login.IsRewardAvailable());

    // Disabled, it hears no more updates.
    login.SetEnabled(false);
    SharedDailyLoginTime::SetReaders({}, [](const Quellix::AppConfig&) { return std::optional<std::string>("01:00"); });
    config->NotifyObservers();
    EXPECT_EQ(login.DailyLoginTime(), base::TimeSpan(21, 30, 0));
}

TEST_F(DailyLoginTest, ATimeThatDoesNotParseLeavesTheRewardUnavailable) {
    // A word, an hour and a minute out of range, an empty text, and an hour without minutes.
    for (const char* text : {"six", "25:00", "18:61", "", "18"}) {
        SCOPED_TRACE(text);
        DailyLoginManagerComponent& login = Step(std::string(text));
        EXPECT_EQ(login.DailyLoginTime(), std::nullopt);
        At(Local(20, 23, 0));
        EXPECT_FALSE(login.IsRewardAvailable());
    }
    // A one-digit hour is accepted and seconds are optional.
    EXPECT_EQ(DailyLoginManagerComponent::ParseTimeOfDay("9:05"), base::TimeSpan(9, 5, 0));
    EXPECT_EQ(DailyLoginManagerComponent::ParseTimeOfDay("18:00:30"), base::TimeSpan(18, 0, 30));
    // The refused questions above stored no claim.
    EXPECT_EQ(Global::SavesController::DailyLoginDate(), std::nullopt);
}

}  // namespace
}  // namespace Vornak::testing
