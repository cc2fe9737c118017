/*
 * Checks how actions reach the main thread: run at once when called from it, queued when called
 * from another thread, and run when the queue is drained. Init makes the calling thread the main
 * one, and other calls fail until it has been made. Since a call on the main thread never waits in
 * the queue, tests that need a queued action start a thread for it and drain with RunQueue
 * afterwards.
 */
#include "base/Exceptions.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/BrowserBuild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Quellix::GlobalDispatcher;

class GlobalDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { GlobalDispatcher::Init(); }
    void TearDown() override { GlobalDispatcher::Shutdown(); }
};

// Uses no fixture, since the fixture's SetUp would call Init.
TEST(GlobalDispatcherBeforeInitTest, EveryCallThrowsTheInitText) {
    // Clears whatever an earlier test in the same process may have left initialised.
    GlobalDispatcher::Shutdown();
    const std::vector<std::function<void()>> calls = {
        [] { GlobalDispatcher::IsMainThread(); }, [] { GlobalDispatcher::InvokeAsync([] {}); },
        [] { GlobalDispatcher::Invoke([] {}); },  [] { GlobalDispatcher::InvokeAfterDelay(1.0f, [] {}); },
        [] { GlobalDispatcher::RunQueue(); },
    };
    for (const auto& call : calls) {
        // Caught by hand rather than with EXPECT_THROW because the text is compared as well.
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const base::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Call GlobalDispatcher.Init() first.");
        }
    }
}

TEST_F(GlobalDispatcherTest, OnTheMainThreadActionsRunInlineEvenDuringADrain) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::string> order;
    std::thread([&] {
        GlobalDispatcher::InvokeAsync([&] {
            order.push_back("queued");
            // Already on the main thread during the drain, so this runs before the next line
            // instead of joining the end of the queue.
            GlobalDispatcher::InvokeAsync([&] { order.push_back("inline"); });
            order.push_back("after");
        });
    }).join();
    EXPECT_TRUE(order.empty());
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "inline", "after"}));

    bool ran = false;
    GlobalDispatcher::Invoke([&] { ran = true; });  // returns at once on the main thread
    EXPECT_TRUE(ran);
    EXPECT_TRUE(GlobalDispatcher::IsMainThread());
}

TEST_F(GlobalDispatcherTest, WorkerActionsRunInQueueOrder) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<int> order;
    std::vector<std::thread> workers;
    std::atomic<int> ticket{0};
    std::mutex mutex;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const std::lock_guard lock(mutex);  // fixes the queue order to the ticket order
                const int n = ticket++;
                // `n` is copied because the action runs long after this iteration. The actions all
                // run in the drain on the main thread, so `order` itself needs no lock.
                GlobalDispatcher::InvokeAsync([&order, n] { order.push_back(n); });
            }
        });
    }
    // All the threads end first, so a single drain finds the full 4 x 50 = 200 actions.
    for (auto& w : workers) w.join();
    GlobalDispatcher::RunQueue();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(GlobalDispatcherTest, BlockingInvokeFromAWorkerReturnsAfterTheDrain) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    // Atomic because the worker writes it while this thread polls it. `ran` can be a plain bool,
    // as the action that sets it runs on this thread during a drain.
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        GlobalDispatcher::Invoke([&] { ran = true; });
        returned = true;
    });
    // Gives the worker time to reach Invoke. Nothing drains the queue meanwhile, so the check that
    // follows holds even if the worker is slow to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(returned);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Drains repeatedly, since the worker may not have queued its action by the first pass.
    while (!returned && std::chrono::steady_clock::now() < deadline) {
        GlobalDispatcher::RunQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(returned);
}

TEST_F(GlobalDispatcherTest, AThrowingActionEndsTheDrainAndTheRestWait) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<int> order;
    std::thread([&] {
        GlobalDispatcher::InvokeAsync([&] { order.push_back(1); });
        GlobalDispatcher::InvokeAsync([] { throw std::runtime_error("boom"); });
        GlobalDispatcher::InvokeAsync([&] { order.push_back(3); });
    }).join();
    EXPECT_THROW(GlobalDispatcher::RunQueue(), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1}));
    // Runs the remaining action without throwing again, so the action that threw had already left
    // the queue.
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(GlobalDispatcherTest, ASecondInitDropsWhatWasQueued) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    bool ran = false;
    std::thread([&] { GlobalDispatcher::InvokeAsync([&] { ran = true; }); }).join();
    // The action is still waiting at this point; the drain after this call would run it if the
    // queue had been kept.
    GlobalDispatcher::Init();
    GlobalDispatcher::RunQueue();
    EXPECT_FALSE(ran);
}

TEST_F(GlobalDispatcherTest, ADelayedInvokeWithoutAContextIsDropped) {
    bool ran = false;
    // This fixture creates no application context. The delay is zero, so waiting cannot be why the
    // action has not run after the drain.
    EXPECT_NO_THROW(GlobalDispatcher::InvokeAfterDelay(0.0f, [&] { ran = true; }));
    GlobalDispatcher::RunQueue();
    EXPECT_FALSE(ran);
}

}  // namespace
