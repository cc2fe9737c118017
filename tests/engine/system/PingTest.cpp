// A ping is answered by the system service's responder: by default it
// fails at once; a scripted responder finishes it when it chooses, once.

#include "engine/system/Ping.h"

#include "engine/system/SystemService.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

TEST(PingTest, TheResponderAnswersOnce) {
    testing::HeadlessEngine h;
    h.Launch();
    const Ping unanswered("10.0.0.2");
    EXPECT_TRUE(unanswered.isDone()) << "no echo requests by default: failed at once";
    EXPECT_EQ(unanswered.time(), -1);

    std::vector<std::shared_ptr<Ping::State>> held;
    h.engine().system().SetPingResponder([&](std::shared_ptr<Ping::State> ping) { held.push_back(std::move(ping)); });
    const Ping ping("10.0.0.3");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(ping.ip(), "10.0.0.3");
    EXPECT_FALSE(ping.isDone());
    EXPECT_EQ(ping.time(), -1);
    held[0]->Finish(23);
    held[0]->Finish(99);
    EXPECT_TRUE(ping.isDone());
    EXPECT_EQ(ping.time(), 23);
}

}  // namespace
}  // namespace engine
