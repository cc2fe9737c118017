/*
 * Follows a future from its pending state to success or error, and checks where and how often its
 * callbacks run. Process hands a function to a worker; the outcome reaches callbacks through the
 * dispatcher's main queue, which these tests drain themselves. A test therefore has to keep
 * draining until the result is in, because the worker may finish at any moment. Callbacks added
 * before, during and after completion are covered, as are functions and callbacks that throw.
 */
#include "base/Exceptions.h"
#include "framework/threading/Future.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Quellix::Future;
using Quellix::FutureCallback;
using Quellix::FutureState;
using Quellix::GlobalDispatcher;
using Quellix::IFuture;

class FutureTest : public ::testing::Test {
protected:
    // Called on the test's own thread, which is the one the tests then treat as the main thread.
    void SetUp() override { GlobalDispatcher::Init(); }
    void TearDown() override { GlobalDispatcher::Shutdown(); }

    // Drains the main queue until the condition holds (the worker's flush is queued).
    template <class F>
    static bool DrainUntil(F done) {
        // The limit turns a completion that never comes into a false result instead of an endless
        // loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            GlobalDispatcher::RunQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Built before SetUp and destroyed after TearDown, so an engine exists for as long as the
    // dispatcher is in use.
    engine::testing::HeadlessEngine engine_;
};

TEST_F(FutureTest, ASuccessReachesEachCallbackOnceOnTheMainThread) {
    auto future = Future<std::string>::Make();
    int calls = 0;
    std::string seen;
    bool onMain = false;
    const FutureCallback<std::string> callback = [&](IFuture<std::string>& f) {
        ++calls;
        onMain = GlobalDispatcher::IsMainThread();
        EXPECT_FALSE(f.Error());
        seen = f.Value();
    };
    // Registered while pending, so both registrations meet in the lists.
    future->OnComplete(callback).OnComplete(callback);
    future->Process([] { return std::string("parsed"); });
    ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
    // One more drain after the first call, so that a second delivery still in the queue would
    // raise the count.
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(seen, "parsed");
    EXPECT_EQ(future->State(), FutureState::Success);
}

TEST_F(FutureTest, AThrowingFunctionBecomesTheErrorWithTheDefaultValue) {
    auto future = Future<int>::Make();
    int calls = 0;
    future->OnComplete([&](IFuture<int>& f) {
        ++calls;
        // A failed ASSERT leaves just this callback. It has to come before the rethrow, since
        // rethrowing a null exception pointer is undefined.
        ASSERT_TRUE(f.Error());
        EXPECT_EQ(f.Value(), 0);
        EXPECT_THROW(std::rethrow_exception(f.Error()), std::runtime_error);
    });
    future->Process([]() -> int { throw std::runtime_error("bad text"); });
    ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
    EXPECT_EQ(future->State(), FutureState::Error);
    EXPECT_EQ(calls, 1);
}

TEST_F(FutureTest, ACallbackAfterCompletionRunsAtOnceOnTheMainThreadAndIsPostedFromOthers) {
    auto future = Future<int>::Make();
    future->Process([] { return 7; });
    ASSERT_TRUE(DrainUntil([&] { return future->State() == FutureState::Success; }));

    int inline_ = 0;
    // The future is already complete and this is the main thread, so the callback has run by the
    // time OnComplete returns; no drain is needed.
    future->OnComplete([&](IFuture<int>& f) { inline_ = f.Value(); });
    EXPECT_EQ(inline_, 7);

    int posted = 0;
    // Placed after the inline check, so that part still runs in a browser build.
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    // The join ends the thread before `posted` is read, so the 0 below means the callback was
    // queued, not merely late.
    std::thread([&] { future->OnComplete([&](IFuture<int>& f) { posted = f.Value(); }); }).join();
    EXPECT_EQ(posted, 0);
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(posted, 7);
}

TEST_F(FutureTest, ASecondProcessThrows) {
    auto future = Future<bool>::Make();
    future->Process([] { return true; });
    try {
        // Throws whether or not the worker has finished, because the first Process call already
        // took the future out of Pending.
        future->Process([] { return false; });
        ADD_FAILURE() << "no exception";
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot process future that isn't in Pending state");
    }
    ASSERT_TRUE(DrainUntil([&] { return future->State() == FutureState::Success; }));
    // The refused function would have returned false, so true shows that the first result stands.
    EXPECT_TRUE(future->Value());
}

TEST_F(FutureTest, AThrowingCallbackKeepsTheListsForTheNextFlush) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the worker's task runs on the main thread there, so the callbacks run inside it");
    auto future = Future<int>::Make();
    int later = 0;
    bool threw = false;
    // Throws on its first call only, tracked by `threw`; a repeated call would pass quietly.
    future->OnComplete([&](IFuture<int>&) {
        if (!threw) {
            threw = true;
            throw std::runtime_error("callback");
        }
    });
    future->OnComplete([&](IFuture<int>&) { ++later; });
    future->Process([] { return 1; });
    // Drained by hand: every drain must sit inside the try, since the worker
    // may finish between any two of them.
    bool propagated = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!propagated && std::chrono::steady_clock::now() < deadline) {
        try {
            GlobalDispatcher::RunQueue();
        } catch (const std::runtime_error&) {
            propagated = true;
        }
        if (!propagated) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(propagated);
    // The exception left the flush at the first callback, so the one registered after it had not
    // run at that point.
    EXPECT_EQ(later, 0);
}

TEST_F(FutureTest, ManyFuturesCompletedFromWorkersEachDeliverOnce) {
    constexpr int kCount = 64;
    std::vector<std::shared_ptr<Future<int>>> futures;
    // -1 marks a result not yet delivered. It cannot be mistaken for one, as the squares start at
    // 0.
    std::vector<int> results(kCount, -1);
    for (int i = 0; i < kCount; ++i) {
        futures.push_back(Future<int>::Make());
        // Registered after Process, so a worker may finish before or after the callback is added,
        // and either order must deliver once. The callbacks run on the main thread, so `results`
        // needs no lock.
        futures.back()->Process([i] { return i * i; }).OnComplete([&results, i](IFuture<int>& f) {
            EXPECT_EQ(results[i], -1);
            results[i] = f.Value();
        });
    }
    ASSERT_TRUE(DrainUntil([&] {
        for (int r : results)
            if (r < 0) return false;
        return true;
    }));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(results[i], i * i);
}

}  // namespace
