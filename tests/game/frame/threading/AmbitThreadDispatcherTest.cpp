// The main-thread queue against the engine's frame loop, headless: order,
// nothing lost and main thread only, with workers dispatching while frames
// run; an action that waits on a dispatching worker; failures.

#include "game/frame/threading/AmbitThreadDispatcher.h"

#include "base/Exceptions.h"
#include "engine/log/LogType.h"
#include "engine/object/GameObject.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using DravEngine::Threading::AmbitThreadDispatcher;
using engine::testing::HeadlessEngine;

// Fixture with one dispatcher on an active object in a headless scene. The scene is added before
// Launch, and its builder sets `dispatcher`, so the pointer is ready when a test body starts.
// Actions note their names in `ran`, which gives the order in which they ran.
class AmbitThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.AddScene("Level", [this](engine::Scene) {
            dispatcher = &engine::GameObject::Create("dispatcher").AddComponent<AmbitThreadDispatcher>();
        });
        h.Launch();
    }

    HeadlessEngine h;
    AmbitThreadDispatcher* dispatcher = nullptr;
    std::vector<std::string> ran;
};

// Four workers dispatch 400 numbered actions each while the main thread steps frames. Every action
// must run once, on the main thread, and in its own worker's order.
TEST_F(AmbitThreadDispatcherTest, WorkFromSeveralThreadsRunsInOrderOnTheMainThread) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    constexpr int kThreads = 4;
    constexpr int kActions = 400;
    const std::thread::id mainThread = std::this_thread::get_id();
    struct Record {
        int worker, sequence;
        bool onMain;
    };
    std::vector<Record> records;  // touched only by the actions, on the main thread
    // Atomic because the workers raise it while the main thread polls it between frames.
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        // w is captured by value, since the loop changes it while the thread may still be
        // starting.
        workers.emplace_back([&, w] {
            for (int i = 0; i < kActions; ++i) {
                dispatcher->Dispatch([&records, mainThread, w, i] {
                    records.push_back({w, i, std::this_thread::get_id() == mainThread});
                });
                // Giving way every 50 actions helps the workers' actions mix in the queue.
                if (i % 50 == 0) std::this_thread::yield();
            }
            ++finished;
        });
    }
    while (finished.load() < kThreads) h.Step();
    for (std::thread& worker : workers) worker.join();
    // A worker may queue its last actions after the loop's last drain. This frame runs them, and
    // with all workers joined nothing can arrive behind it.
    h.Step();

    ASSERT_EQ(records.size(), static_cast<std::size_t>(kThreads * kActions));
    // next[w] is the sequence number expected from worker w. Order is checked per worker only,
    // since actions of different workers may interleave freely: 0 and 1 of worker 2 may have any
    // number of worker 0's between them.
    std::vector<int> next(kThreads, 0);
    for (const Record& record : records) {
        ASSERT_TRUE(record.onMain);
        ASSERT_EQ(record.sequence, next[static_cast<std::size_t>(record.worker)]) << "worker " << record.worker;
        ++next[static_cast<std::size_t>(record.worker)];
    }
}

TEST_F(AmbitThreadDispatcherTest, ActionsDispatchedDuringADrainRunInThatDrainAfterTheQueuedOnes) {
    // A adds C while the drain is under way. B was queued before the drain began, so C lands
    // behind it and still runs in the same call.
    dispatcher->Dispatch([this] {
        ran.push_back("A");
        dispatcher->Dispatch([this] { ran.push_back("C"); });
    });
    dispatcher->Dispatch([this] { ran.push_back("B"); });
    dispatcher->ExecuteAllImmediately();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    dispatcher->ExecuteAllImmediately();  // empty: nothing
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(AmbitThreadDispatcherTest, AnActionMayWaitForAWorkerThatDispatches) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    bool workerFinished = false;
    dispatcher->Dispatch([&] {
        ran.push_back("A");
        std::future<void> worker =
            std::async(std::launch::async, [this] { dispatcher->Dispatch([this] { ran.push_back("from worker"); }); });
        // Were the lock held while actions run, the worker would stall here.
        workerFinished = worker.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    });
    dispatcher->Dispatch([this] { ran.push_back("B"); });
    h.Step();
    EXPECT_TRUE(workerFinished);
    // B was queued before the frame, so the worker's action comes after it, and all three run in
    // the one drain.
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "from worker"}));
}

TEST_F(AmbitThreadDispatcherTest, TheFrameDrainRunsOncePerFrameWhileTheObjectIsActive) {
    int runs = 0;
    dispatcher->Dispatch([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    h.Step();
    EXPECT_EQ(runs, 1);

    // An inactive object gets no frame updates, so the second action stays queued through three
    // frames and the count stays at 1.
    dispatcher->gameObject().SetActive(false);
    dispatcher->Dispatch([&] { ++runs; });
    h.Step(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(AmbitThreadDispatcherTest, AThrowingActionStopsTheDrainAndKeepsTheRestQueuedAheadOfNewWork) {
    dispatcher->Dispatch([this] { ran.push_back("A"); });
    dispatcher->Dispatch([] { throw std::runtime_error("bad action"); });
    dispatcher->Dispatch([this] { ran.push_back("B"); });
    // The exception reaches the caller of ExecuteAllImmediately. The action that threw is already
    // off the queue, so the next drain does not meet it again and goes on with B, then C.
    EXPECT_THROW(dispatcher->ExecuteAllImmediately(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<std::string>{"A"});

    dispatcher->Dispatch([this] { ran.push_back("C"); });
    dispatcher->ExecuteAllImmediately();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(AmbitThreadDispatcherTest, TheFrameDrainLogsAThrowingActionAndGoesOn) {
    dispatcher->Dispatch([] { throw base::InvalidOperationException("bad action"); });
    dispatcher->Dispatch([this] { ran.push_back("behind"); });
    // In the frame loop the exception is logged under its System name instead of reaching the
    // caller. It still ends this frame's drain, so "behind" has to wait for the next frame.
    h.Step();
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Exception),
              std::vector<std::string>{"System.InvalidOperationException: bad action"});
    EXPECT_TRUE(ran.empty());
    h.Step();
    EXPECT_EQ(ran, std::vector<std::string>{"behind"});
    dispatcher->Dispatch([this] { ran.push_back("later"); });
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"behind", "later"}));
}

}  // namespace
