// A push message's data: the destination only for the exact text, the fud
// reward only as a 32-bit integer; the game sends no custom event to the
// attribution service.

#include "game/frame/analytics/VRKFirebaseNotificationHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vornak {
namespace {

// Each row is a message's data with the two values it must give. An absent key and an unreadable
// value end alike, as Unset or 0, so a reader cannot tell them apart.
TEST(VRKFirebaseNotificationHandlerTest, TheMessagesDataReadsByItsKeys) {
    struct Case {
        std::map<std::string, std::string> data;
        OpenDestination destination;
        std::int32_t fudReward;
    };
    // The two keys are not read alike. The number may have spaces around it, so " -7 " gives -7,
    // while a trailing space or another letter case spoils the destination. 2147483647 is the
    // largest reward; one more gives 0 and is not cut to the limit.
    const std::vector<Case> cases = {
        {{}, OpenDestination::Unset, 0},
        {{{"OpenDestination", "DailyChallenge"}, {"FudReward", "25"}}, OpenDestination::DailyChallenge, 25},
        {{{"OpenDestination", "dailychallenge"}}, OpenDestination::Unset, 0},
        {{{"OpenDestination", "DailyChallenge "}}, OpenDestination::Unset, 0},
        {{{"FudReward", " -7 "}}, OpenDestination::Unset, -7},
        {{{"FudReward", "2147483647"}}, OpenDestination::Unset, 2147483647},
        {{{"FudReward", "2147483648"}}, OpenDestination::Unset, 0},
        {{{"FudReward", "2.5"}}, OpenDestination::Unset, 0},
        {{{"FudReward", "ten"}}, OpenDestination::Unset, 0},
        {{{"FudReward", ""}}, OpenDestination::Unset, 0},
    };
    for (const Case& c : cases) {
        const VRKFirebaseNotificationData data(platform::PushMessage{"sender", c.data});
        EXPECT_EQ(data.Destination, c.destination);
        EXPECT_EQ(data.FudReward, c.fudReward);
        // The raw map is kept as it came, even where one of its values could not be read.
        EXPECT_EQ(data.Data, c.data);
    }
    VRKFirebaseNotificationHandler handler;
    EXPECT_TRUE(handler.CanHandleCloudMessaging());
    Pindlewing::QVNTenjinEventHelper helper;
    // Both the question and the construction answer false, so the helper yields no dictionary even
    // when it is asked without the check first.
    EXPECT_FALSE(helper.CanLogEvent("Game_Start"));
    EXPECT_FALSE(helper.TryConstructEventDictionary());
}

}  // namespace
}  // namespace Vornak
