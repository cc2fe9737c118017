/*
 * Checks that posted calls wait until the queue is drained, first with an engine whose frames
 * drain it, then with no engine and a manual drain.
 */
#include "platform/MainThreadCalls.h"

#include "engine/threads/ThreadService.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

TEST(MainThreadCallsTest, CallsFromAnyThreadRunInOrderAtTheStartOfTheNextFrame) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    engine::testing::HeadlessEngine h;
    h.Launch();
    MainThreadCalls calls(h.engine().threads().mainQueue());
    std::vector<std::string> ran;
    std::thread worker([&] { calls.Post([&] { ran.push_back("worker"); }); });
    // Joining here queues the worker's call before the main one, which fixes the expected order.
    worker.join();
    calls.Post([&] {
        ran.push_back("main");
        // Posted during the drain, this call waits for the second Step.
        calls.Post([&] { ran.push_back("posted while running"); });
    });
    EXPECT_TRUE(ran.empty()) << "never inside Post";
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"worker", "main"}));
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"worker", "main", "posted while running"}));
    EXPECT_EQ(calls.pending(), 0u);
}

TEST(MainThreadCallsTest, WithoutAnEngineTestsDrainByHand) {
    MainThreadCalls calls;
    int ran = 0;
    calls.Post([&] { ++ran; });
    // An empty function is not queued, so pending stays at 1.
    calls.Post({});
    EXPECT_EQ(calls.pending(), 1u);
    calls.RunPending();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(calls.pending(), 0u);
}

}  // namespace
}  // namespace platform
