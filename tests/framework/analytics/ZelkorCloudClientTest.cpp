// The analytics network's client of this build reaches the in-house client's queue.

#include "framework/analytics/ZelkorCloudClient.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>

#include "tests/framework/ztr/ZtrTestbed.h"

namespace Quellix::Analytics {
namespace {

using ZTR::testing::JsonOf;
using ZTR::testing::Text;
using ZTR::testing::ZtrTestbed;

TEST(ZelkorCloudClientTest, EventsAndDimensionsReachTheInHouseClientsRecords) {
    ZtrTestbed run(ZtrTestbed::WithOptions([](ZtrTestbed::Options& o) { o.settings->capacity = 0; }));
    run.Launch();
    const auto client = MakeZelkorCloudClient();
    // Set before the event, because a dimension is looked for inside the event's own record:
    // "skin" must appear in the JSON next to the event's attributes.
    client->SetDimension("skin", "doggy");
    ZelkorCloudAttributes attributes;
    attributes.Set("level", std::any(std::int32_t{3}));
    attributes.Set("mode", std::any(std::string("sp")));
    client->LogEvent("Game_Start", attributes);
    // The caller's map is only read.
    EXPECT_EQ(attributes.Count(), 2u);

    const auto events = run.Queued("e");
    // Stops here if the queue is empty, since back() needs an element. Only the newest record is
    // examined, so events queued earlier in the run do not matter.
    ASSERT_FALSE(events.empty());
    const auto& last = events.back();
    EXPECT_EQ(Text(last, "name"), "Game_Start");
    const std::string json = JsonOf(last);
    // The integer must arrive as a bare number and the string in quotes, which shows that each
    // attribute kept its type on the way.
    EXPECT_NE(json.find("\"level\":3"), std::string::npos) << json;
    EXPECT_NE(json.find("\"mode\":\"sp\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"skin\":\"doggy\""), std::string::npos) << json;
}

}  // namespace
}  // namespace Quellix::Analytics
