// The game's start against the loopback framework services: the flights
// reply reaches SharedAppConfig through the first scene's wiring, and the
// flights manager's throttle then reads the interval the reply set.

#include "app/GameScenes.h"
#include "app/LoadHooks.h"

#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/config/ConfigUpdatedEvent.h"
#include "framework/config/LocalConfig.h"
#include "framework/flights/Flights.h"
#include "framework/observing/GlobalObserver.h"
#include "framework/threading/GlobalDispatcher.h"
#include "game/frame/config/SharedAppConfig.h"
#include "game/frame/flights/FlightsManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/RealTimeSteps.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vornak::app::testing {
namespace {

using Quellix::testing::FrameworkServices;
using Vornak::Config::SharedAppConfig;

constexpr const char* kFlightsPath = "/quellixFlights/getData.php";

TEST(GameScenesFlightsTest, TheFlightsReplyReachesTheSharedConfigurationAndTheThrottle) {
    FrameworkServices services;
    // The reply is scripted before the engine starts, so it is ready for the first request. It
    // carries two configuration sections, and the 600 in it is what the throttle checks below
    // count on.
    services.server().Script(
        kFlightsPath,
        FrameworkServices::Reply{
            .body = "flight=5\nlastUpdateHash=H1\n"
                    "dataType=QxInternalConfig;;;dataValue=ConfigKey=FlightsRequestInterval;ConfigValue=600;;;end\n"
                    "dataType=UIConfig;;;dataValue=ConfigKey=DisplayLoginUI;ConfigValue=false;;;end\n"});
    int notices = 0;
    // Kept in a named variable because the same callback is handed to RemoveObserver at the end.
    // It captures the local counter by reference, so it must be unregistered before the test
    // returns.
    const Quellix::Observing::GlobalObserver::Callback<Quellix::Observing::ConfigUpdatedEvent> observer =
        [&](const Quellix::Observing::ConfigUpdatedEvent&) { ++notices; };
    Quellix::Observing::GlobalObserver::AddObserver(observer);
    {
        // The engine lives in this inner block, so it is destroyed before the observer is removed,
        // the dispatcher shut down and the shared configuration cleared.
        auto options = engine::testing::HeadlessEngine::WithDebugBuild(true);
        options.assetsPath = engine::testing::SourceDir() / "assets";
        engine::testing::HeadlessEngine h(options);
        RegisterLoadHooks(h.engine());
        RegisterScenes(h.engine());
        h.Launch();
        // The first scene is built; its features start at the first frame.
        for (const char* name : {"Flights", "AppUpdateFlights", "Location", "ServerTime"}) {
            // The services are redirected to the loopback server after Launch and before the first
            // step, because a request sent earlier would not go there.
            services.PointAt(*engine::Resources::Load<Quellix::Service>(std::string("Framework/Services/") + name));
        }
        engine::Ref<SharedAppConfig> config;
        ASSERT_TRUE(engine::testing::StepUntil(
            h,
            [&] {
                // The order of the conditions matters: config is filled by TryGetLocalConfig, so
                // it may be dereferenced only after that call has succeeded.
                return engine::SceneManager::GetActiveScene().name() == "GameSP" &&
                       SharedAppConfig::TryGetLocalConfig(config) &&
                       config->QxInternalConfig.FlightsRequestInterval == 600;
            },
            15.0f));
        EXPECT_EQ(config->FlightVersion, 5);
        EXPECT_FALSE(config->UIConfig.DisplayLoginUI);
        // The reply does not mention DailyLoginTime, so this shows that applying it leaves other
        // settings in place.
        EXPECT_EQ(config->GameplayConfig.DailyLoginTime, "18:00");
        // Two sections changed, yet observers hear of one update.
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(h.LoggedMessages(engine::LogType::Error).empty()) << h.LoggedMessages(engine::LogType::Error)[0];

        // The run's first request through the manager goes out; the next waits for the reply's 600 s.
        Vornak::Flights::FlightsManagerComponent* const manager = Vornak::Flights::FlightsManager::Manager();
        ASSERT_NE(manager, nullptr);
        const auto requests = [&] {
            return services.RequestsTo(*engine::Resources::Load<Quellix::Service>("Framework/Services/Flights")).size();
        };
        // Counted from here, since the start-up has already sent requests of its own to the same
        // service.
        const std::size_t before = requests();
        manager->RequestFlightData(false);
        ASSERT_TRUE(FrameworkServices::Settle(h));
        EXPECT_EQ(requests(), before + 1);
        // At 600.9 s the request is still held back, and the further 0.1 s lets it through, so
        // merely passing the 600 s mark is not enough.
        h.clock().AdvanceSeconds(600.9);
        manager->RequestFlightData(false);
        ASSERT_TRUE(FrameworkServices::Settle(h));
        EXPECT_EQ(requests(), before + 1);
        h.clock().AdvanceSeconds(0.1);
        // This overload takes a flight number, which must show up in the posted form as the field
        // flight=3.
        manager->RequestFlightData(3, false);
        ASSERT_TRUE(FrameworkServices::Settle(h));
        ASSERT_EQ(requests(), before + 2);
        const FrameworkServices::Form form =
            services.FormOf(*engine::Resources::Load<Quellix::Service>("Framework/Services/Flights"));
        EXPECT_NE(std::find(form.begin(), form.end(), std::pair<std::string, std::string>{"flight", "3"}), form.end());

        // No cache write outlives the run's dispatcher.
        ASSERT_TRUE(engine::testing::StepUntil(
            h,
            [] {
                // Without a client there is nothing to wait for, so null counts as finished.
                const auto* client = Quellix::Flights::Flights::Facade().Client();
                return client == nullptr || client->PendingCacheWrites() == 0;
            },
            15.0f));
    }
    Quellix::Observing::GlobalObserver::RemoveObserver(observer);
    Quellix::GlobalDispatcher::Shutdown();
    Quellix::LocalConfig::SetConfig(nullptr);
}

}  // namespace
}  // namespace vornak::app::testing
