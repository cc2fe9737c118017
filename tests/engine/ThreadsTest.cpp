// What the engine offers other threads: one main-thread identity, the manual
// clock read while the main thread advances it (run under the tsan preset
// too), and threaded log receivers called outside the log's lock.

#include "base/DateTime.h"
#include "engine/application/Application.h"
#include "engine/log/Debug.h"
#include "engine/runtime/MainThread.h"
#include "engine/time/ManualClockSource.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include "tests/support/BrowserBuild.h"

namespace engine {
namespace {

using testing::HeadlessEngine;

TEST(ThreadsTest, TheThreadThatMakesTheEngineIsTheMainThread) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::atomic<bool> elsewhere{true};
    // The flag starts true, so the check below passes only if the thread ran and wrote false. The
    // join comes before the read.
    std::thread([&elsewhere] { elsewhere = IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);

    // An engine made on another thread makes that one the main thread, until
    // the next engine is made.
    std::atomic<bool> workerWasMain{false};
    // The engine is made and destroyed inside the worker. The identity stays with that ended
    // thread, which is why the test's own thread is not the main one until it makes an engine
    // below.
    std::thread([&workerWasMain] {
        HeadlessEngine h;
        workerWasMain = IsMainThread();
    }).join();
    EXPECT_TRUE(workerWasMain);
    EXPECT_FALSE(IsMainThread());
    HeadlessEngine h;
    EXPECT_TRUE(IsMainThread());
}

TEST(ThreadsTest, AWorkerReadsTheManualClockWhileTheFramesAdvanceIt) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    HeadlessEngine h;
    h.Launch();
    ManualClockSource& clock = h.clock();
    std::atomic<bool> done{false};
    std::atomic<int> backwards{0};
    std::atomic<std::int64_t> lastSeen{0};
    // The worker compares each reading with its last and counts any step back, in either the
    // monotonic or the UTC time, while the main thread is stepping frames.
    std::thread worker([&] {
        std::int64_t monotonic = 0;
        std::int64_t utc = 0;
        while (!done.load()) {
            const std::int64_t m = clock.MonotonicNanoseconds();
            const std::int64_t u = base::DateTime::UtcNow().Ticks();
            if (m < monotonic || u < utc) ++backwards;
            monotonic = m;
            utc = u;
        }
        // This read follows the sight of done, which is set after the last step, so it must see
        // the clock's final value.
        lastSeen = clock.MonotonicNanoseconds();
    });
    h.Step(300);
    done = true;
    worker.join();
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(lastSeen.load(), clock.MonotonicNanoseconds());
    // 300 frames of 1/60 s are 5 s, or 5e9 ns; the tolerance of 1e6 ns (1 ms) leaves room for
    // rounding in the frame length.
    EXPECT_NEAR(static_cast<double>(lastSeen.load()), 300e9 / 60.0, 1e6);
}

TEST(ThreadsTest, AThreadedReceiverMayWaitForTheMainThreadToLog) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    HeadlessEngine h;
    h.Launch();
    std::mutex mutex;
    std::condition_variable changed;
    bool workerInReceiver = false;
    bool mainLogged = false;
    bool waitedInVain = false;
    // The receiver runs on whichever thread logs, so the flags it shares with the test are touched
    // under the mutex.
    Application::logMessageReceivedThreaded().Add([&](const std::string& text, const std::string&, LogType) {
        std::unique_lock lock(mutex);
        if (text == "from main") {
            mainLogged = true;
            changed.notify_all();
        } else if (text == "from worker") {
            workerInReceiver = true;
            changed.notify_all();
            // Waiting releases the mutex, so the main thread's call can enter the receiver and set
            // mainLogged. Were receivers called under the log's lock, the main thread would be
            // stuck until the ten seconds ran out, and waitedInVain would turn true.
            waitedInVain = !changed.wait_for(lock, std::chrono::seconds(10), [&] { return mainLogged; });
        }
    });
    std::thread worker([] { Debug::Log("from worker"); });
    {
        std::unique_lock lock(mutex);
        // Logging from here before the worker is inside its receiver would let the two calls run
        // one after the other and prove nothing.
        changed.wait(lock, [&] { return workerInReceiver; });
    }
    Debug::Log("from main");  // while the worker's receiver is still running
    worker.join();
    EXPECT_TRUE(mainLogged);
    EXPECT_FALSE(waitedInVain) << "the main thread's entry reached the receivers while the worker's was running";
}

}  // namespace
}  // namespace engine
