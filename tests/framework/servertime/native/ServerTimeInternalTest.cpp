// The server time's replies from the loopback service: the time, or a
// failure counted by the feature.

#include "framework/servertime/ServerTimeInternal.h"

#include "engine/object/GameObject.h"
#include "framework/app/ApplicationContext.h"
#include "framework/observing/ObserverEvents.h"
#include "framework/servertime/ServerTime.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace Quellix::ServerTime {
namespace {

using testing::FrameworkServices;

// Each case scripts one reply, sends one request and waits for it to settle. The fetched event
// hears the time or -1 on failure, while the observer event is published for successes alone, so
// the two channels are checked separately.
TEST(ServerTimeInternalTest, RepliesGiveTheTimeOrAFailure) {
    engine::testing::HeadlessEngine h;
    h.AddScene("Start", [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
    h.Launch();
    h.Step();
    FrameworkServices services;
    const auto service = testing::MakeAsset<Service>();
    service->Config.ServicePath = "quellixServerTime/getTime.php";
    // The last case answers after 3 s, so this time-out has to end that request first.
    service->Timeout = 1;
    services.PointAt(*service);
    ServerTime::Init(service);
    // A vector rather than a single value, so that a reply delivered twice would fail the
    // comparison too.
    std::vector<std::int64_t> heard;
    const base::EventToken token =
        ServerTime::OnServerTimeFetched().Add([&](std::int64_t time) { heard.push_back(time); });
    int published = 0;
    // Kept as a named object because the same callback is handed to RemoveObserver at the end.
    const Observing::GlobalObserver::Callback<Observing::OnServerTimeRequestCompleteEvent> count(
        [&](const Observing::OnServerTimeRequestCompleteEvent&) { ++published; });
    Observing::GlobalObserver::AddObserver(count);

    struct Case {
        const char* name;
        FrameworkServices::Reply reply;
        std::int64_t heard;
    };
    // 4294967296 is 2^32, one more than an unsigned 32-bit integer holds. 18446744073709551615 is
    // 2^64 - 1, above the std::int64_t maximum of 9223372036854775807, so it counts as a failure.
    // 1.7e9 is a whole number in value but is written in floating-point form, and is refused.
    const Case cases[] = {
        {"the time", FrameworkServices::Json(R"({"status":"ok","result":{"timestamp":1700000000}})"), 1'700'000'000},
        {"past 32 bits", FrameworkServices::Json(R"({"status":"ok","result":{"timestamp":4294967296}})"),
         4'294'967'296},
        {"no timestamp", FrameworkServices::Json(R"({"status":"ok","result":{}})"), -1},
        {"a timestamp in a text", FrameworkServices::Json(R"({"status":"ok","result":{"timestamp":"1700000000"}})"),
         -1},
        {"a fraction", FrameworkServices::Json(R"({"status":"ok","result":{"timestamp":1.7e9}})"), -1},
        {"too large", FrameworkServices::Json(R"({"status":"ok","result":{"timestamp":18446744073709551615}})"), -1},
        {"the error line", FrameworkServices::ErrorLine(500, "Clock down"), -1},
        {"past the time-out", FrameworkServices::Delayed(FrameworkServices::Json("{}"), std::chrono::seconds(3)), -1},
    };
    int successes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        services.Script(*service, c.reply);
        ServerTime::RequestForServerTime();
        // Read before the engine steps again, so the request has to be marked as running by the
        // time the call returns.
        EXPECT_TRUE(ServerTime::Client()->IsRequesting());
        ASSERT_TRUE(FrameworkServices::Settle(h));
        EXPECT_EQ(heard, std::vector<std::int64_t>{c.heard});
        // A running total: 1 after the first case, 2 after the second, and still 2 through the six
        // failures, so a failure that published the event would show at once.
        if (c.heard > 0) ++successes;
        EXPECT_EQ(published, successes);
        EXPECT_FALSE(ServerTime::Client()->IsRequesting());
    }
    // Both handlers capture locals of this test by reference, so they are taken off before those
    // locals go out of scope.
    Observing::GlobalObserver::RemoveObserver(count);
    ServerTime::OnServerTimeFetched().Remove(token);
    GlobalDispatcher::Shutdown();
}

}  // namespace
}  // namespace Quellix::ServerTime
