// The main-thread queue fed from several threads (run under ThreadSanitizer
// too), its drain rules, the worker pool, and results of workers observed on
// the main thread in the early slot of a frame.

#include "engine/runtime/MainThread.h"
#include "engine/threads/MainThreadQueue.h"
#include "engine/threads/ThreadService.h"
#include "engine/threads/WorkerPool.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

TEST(MainThreadQueueTest, ActionsFromManyThreadsRunOnTheMainThreadInTheirOrder) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    // The test uses the queue without an engine, so it has to name this thread as the main one
    // itself; IsMainThread inside the actions is measured against it.
    SetMainThread();
    constexpr int kThreads = 4;
    constexpr int kActions = 2000;
    MainThreadQueue queue;
    std::vector<int> lastSeen(kThreads, -1);  // touched only by the actions, on the main thread
    int outOfOrder = 0;
    int offMain = 0;
    int ran = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kActions; ++i) {
                // The thread and action numbers are copied because the loop has moved on by the
                // time the action runs; the counters are shared by reference.
                queue.Post([&, t, i] {
                    // Each thread's numbers must arrive without gaps: from -1, action 0 expects -1
                    // and action 1 expects 0. If 6 came straight after 4, then 4 differs from 5
                    // and one is counted. No order between different threads is checked.
                    outOfOrder += lastSeen[t] != i - 1;
                    offMain += !IsMainThread();
                    lastSeen[t] = i;
                    ++ran;
                });
            }
            // Comes after the thread's last post, so once all four have counted, no more actions
            // can be added.
            ++finished;
        });
    }
    // Drains while the posters run, as the frames would.
    while (finished.load() < kThreads) queue.Drain();
    for (std::thread& poster : posters) poster.join();
    // The loop above may end with actions posted after its last drain; this one collects them, and
    // after the joins nothing can follow. The total is then 4 * 2000 = 8000.
    queue.Drain();
    EXPECT_EQ(ran, kThreads * kActions);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(MainThreadQueueTest, ADrainEndsOnItsOwnPostsAndOnAThrow) {
    SetMainThread();
    MainThreadQueue queue;
    std::vector<int> order;
    // Needs a named std::function because the lambda captures itself by reference, which also
    // means it must outlive each queued copy.
    std::function<void()> again = [&] {
        order.push_back(0);
        queue.Post(again);  // would never end if it joined the running drain
    };
    queue.Post(again);
    queue.Post([&] { order.push_back(1); });
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_EQ(queue.Pending(), 1u);
    // Removes the copy that reposted itself. Left in, it would run behind the 3 in the last drain,
    // and order would end in 0.
    queue.Clear();

    queue.Post([&] { order.push_back(2); });
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { order.push_back(3); });
    // The exception leaves Drain and takes its action with it: were it still queued, the next
    // drain would throw again before reaching the 3.
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(order.back(), 2);
    queue.Drain();  // the one behind the throw runs in the next drain
    EXPECT_EQ(order.back(), 3);
}

TEST(WorkerPoolTest, RunsTasksOffTheMainThreadAndReportsFailures) {
    VORNAK_SKIP_IN_BROWSER_BUILD("its work runs on the caller's thread: the page has one");
    SetMainThread();
    // The counters are atomic since three workers change them at once, and they stand outside the
    // block so that they outlive the pool.
    std::atomic<int> failures{0};
    std::atomic<int> done{0};
    std::atomic<int> onMain{0};
    {
        WorkerPool pool([&](std::exception_ptr) { ++failures; }, 3);
        EXPECT_EQ(pool.WorkerCount(), 3u);
        for (int i = 0; i < 100; ++i) {
            pool.Run([&, i] {
                // Throws for 0, 10, up to 90, which makes 10 failures and leaves 90 done. The
                // throw comes before both counters, so a failed task is not counted twice.
                if (i % 10 == 0) throw std::runtime_error("task failed");
                onMain += IsMainThread();
                ++done;
            });
        }
        // The wait has a limit so that a lost task shows as a wrong count rather than an endless
        // loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (done.load() + failures.load() < 100 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(done.load(), 90);
    EXPECT_EQ(failures.load(), 10);
    EXPECT_EQ(onMain.load(), 0);
}

TEST(ThreadServiceTest, AWorkersResultArrivesInTheNextFramesEarlySlot) {
    HeadlessEngine h;
    h.Launch();
    std::atomic<bool> posted{false};
    int result = 0;
    bool onMain = false;
    Threads::RunOnWorker([&] {
        int computed = 6 * 7;  // not a constant: the copy into the main-thread task is the point
        // The worker's local is gone when the main thread gets to this task, hence the copy. The
        // result itself is written and read on the main thread, so it needs no atomic.
        Threads::RunOnMainThread([&, computed] {
            result = computed;
            onMain = IsMainThread();
        });
        // Set after the post, so whoever sees it true knows the task is already queued for the
        // next frame.
        posted = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!posted && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(posted);
    EXPECT_EQ(result, 0);  // nothing runs before a frame
    h.Step();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(onMain);
}

TEST(ThreadServiceTest, AFailingWorkerTaskIsLoggedInTheNextFrame) {
    HeadlessEngine h;
    h.Launch();
    Threads::RunOnWorker([] { throw std::runtime_error("worker broke"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A failure reaches the log by way of the main-thread queue, so a pending entry is the sign
    // that the worker has failed and the next frame has something to report.
    while (h.engine().threads().mainQueue().Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    h.Step();
    const std::vector<std::string> logged = h.LoggedMessages(LogType::Exception);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("worker broke"), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace engine
