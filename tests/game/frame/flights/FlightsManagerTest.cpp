// The throttle of the game's flights requests on a hand-driven UTC clock:
// the interval's edge, forced requests, the clock set back, the interval
// taken from the shared configuration.

#include "game/frame/flights/FlightsManager.h"

#include "base/TimeSpan.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "framework/config/LocalConfig.h"
#include "game/frame/config/SharedAppConfig.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Vornak::Flights::testing {
namespace {

using engine::testing::HeadlessEngine;

// The flights feature, with the request recorded instead of sent.
class RecordingFlightsFeature : public Quellix::Flights::FlightsFeature {
public:
    // Counts only requests for the whole flights data; a request for a numbered flight does not
    // come through here.
    void RequestServerData() override { ++requests; }
    int requests = 0;
};

// Holds a manager wired to the recording feature, with no local configuration, so the default
// interval of 1800 seconds applies unless a test installs one.
class FlightsManagerTest : public ::testing::Test {
protected:
    FlightsManagerTest() {
        h.Launch();
        // Read after the launch, so that At(0) is the time the engine started with and all later
        // times are offsets from it.
        base_ = h.clock().UtcTicks();
        feature = engine::ScriptableObject::CreateInstance<RecordingFlightsFeature>();
        manager = &engine::GameObject::Create("FlightsManager").AddComponent<FlightsManagerComponent>();
        manager->_FlightsFeature = feature;
        // LocalConfig is shared by the whole process, so it is cleared before and after each test;
        // a leftover interval would move the edges tested below.
        Quellix::LocalConfig::SetConfig(nullptr);
    }
    ~FlightsManagerTest() override { Quellix::LocalConfig::SetConfig(nullptr); }

    // The UTC clock at that many seconds after the fixture's start.
    void At(double seconds) {
        // The product is formed in double and cast afterwards, which keeps the fraction in 1800.9.
        // Each call counts from base_ and not from the previous call, so a negative value sets the
        // clock back before the start.
        h.clock().SetUtcTicks(base_ + static_cast<std::int64_t>(seconds * base::TimeSpan::TicksPerSecond));
    }

    HeadlessEngine h;
    engine::Ref<RecordingFlightsFeature> feature;
    FlightsManagerComponent* manager = nullptr;

private:
    std::int64_t base_ = 0;
};

// The rule is that the seconds since the stored date, cut to whole ones, must exceed the interval.
// A passed request stores its own date; a refused one leaves the stored date alone.
TEST_F(FlightsManagerTest, ARequestIsPassedOnWhenForcedOrWhenMoreWholeSecondsThanTheIntervalHavePassed) {
    struct Request {
        double at;  // seconds after the first request
        bool force;
        bool passed;
    };
    struct Case {
        const char* name;
        std::optional<std::int32_t> configuredInterval;  // none: no shared configuration
        std::vector<Request> requests;
    };
    // Worked through: forced at 10, the date becomes 10, so 1810.9 gives 1800 whole seconds and is
    // held, while 1811 gives 1801 and goes. Forced at -3600, the date moves back, so -1799.1 gives
    // 1800 and -1799 gives 1801. Unforced at -3600, the difference is negative and the date stays
    // at 0, so 1801 is the first time to pass.
    const Case cases[] = {
        {"the first of a run always goes", {}, {{0, false, true}, {0, false, false}}},
        // 1800.9 s are 1800 whole seconds, not more than 1800.
        {"the interval's edge",
         {},
         {{0, false, true}, {1800.9, false, false}, {1801, false, true}, {3601.9, false, false}, {3602, false, true}}},
        {"forced: at any time, and the interval starts again",
         {},
         {{0, false, true}, {10, true, true}, {10, true, true}, {1810.9, false, false}, {1811, false, true}}},
        {"the clock set back holds requests until the interval has passed from the stored date",
         {},
         {{0, false, true}, {-3600, false, false}, {-1, false, false}, {1800, false, false}, {1801, false, true}}},
        {"a forced request after the clock was set back stores the earlier date",
         {},
         {{0, false, true}, {-3600, true, true}, {-1799.1, false, false}, {-1799, false, true}}},
        {"the shared configuration's interval", 600, {{0, false, true}, {600.9, false, false}, {601, false, true}}},
        {"an interval of 0 passes one a second later", 0, {{0, false, true}, {0.9, false, false}, {1, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new component has no stored date, which is what lets the first request of each case
        // through.
        auto& fresh = engine::GameObject::Create("FlightsManager").AddComponent<FlightsManagerComponent>();
        fresh._FlightsFeature = feature;
        engine::Ref<Config::SharedAppConfig> config;
        if (c.configuredInterval) {
            config = engine::ScriptableObject::CreateInstance<Config::SharedAppConfig>();
            config->QxInternalConfig.FlightsRequestInterval = *c.configuredInterval;
        }
        // Without a configured interval this passes an empty reference, which also removes the
        // configuration of the case before.
        Quellix::LocalConfig::SetConfig(config);
        for (const Request& request : c.requests) {
            SCOPED_TRACE(request.at);
            At(request.at);
            // The feature is shared by all cases and its count keeps growing, so only the
            // difference is checked.
            const int before = feature->requests;
            if (!request.force) {
                // Asked before the request, since a passed request stores a new date and would
                // turn the answer to false. The question itself must not store anything, or the
                // request after it would be held. Forced requests skip it because they go
                // regardless of the answer.
                EXPECT_EQ(fresh.ShouldRequestFlightData(), request.passed);
            }
            fresh.RequestFlightData(request.force);
            EXPECT_EQ(feature->requests - before, request.passed ? 1 : 0);
        }
    }
}

TEST_F(FlightsManagerTest, TheFlightNumberRequestFollowsTheSameThrottle) {
    At(0);
    manager->RequestFlightData(7, false);
    // The numbered request does not reach the recorded count, so the stored date is the evidence
    // of whether it was passed on.
    ASSERT_TRUE(manager->FlightsRequestDate());
    const base::DateTime first = *manager->FlightsRequestDate();
    At(1800.9);
    manager->RequestFlightData(7, false);
    EXPECT_EQ(*manager->FlightsRequestDate(), first) << "not passed on";
    manager->RequestFlightData(7, true);
    // The clock has not moved since the refused request, so force alone makes the difference; the
    // new date is 1800.9 seconds after the first.
    EXPECT_EQ(*manager->FlightsRequestDate() - first, base::TimeSpan::FromSeconds(1800.9));
    EXPECT_EQ(feature->requests, 0) << "the numbered flight is another request";
}

TEST_F(FlightsManagerTest, TheStepRegistersTheManagerForAsLongAsItExists) {
    // Adding the component, as the fixture has done, does not register it; that takes the
    // initialization step.
    EXPECT_EQ(FlightsManager::Manager(), nullptr);
    engine::Routine step = manager->Initialize();
    EXPECT_FALSE(step.MoveNext()) << "the step ends at once";
    EXPECT_EQ(FlightsManager::Manager(), manager);
    EXPECT_EQ(manager->InitPriority(), GameInitializationPriority::Flights);
    engine::Object::Destroy(&manager->gameObject());
    // The registration is expected to be gone after a frame has run, not directly after the
    // Destroy call.
    h.Step();
    EXPECT_EQ(FlightsManager::Manager(), nullptr);
}

TEST_F(FlightsManagerTest, WithoutAFeatureARequestIsAnError) {
    manager->_FlightsFeature = nullptr;
    // This manager has not requested anything yet, so the throttle lets the call through and it
    // gets as far as the missing feature.
    manager->RequestFlightData(false);
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Error),
              std::vector<std::string>{FlightsManagerComponent::kNoFeatureText});
}

}  // namespace
}  // namespace Vornak::Flights::testing
