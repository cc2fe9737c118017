// What the engine offers other threads: one main-thread identity.

#include "engine/runtime/MainThread.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include "tests/support/BrowserBuild.h"

namespace engine {
namespace {

using testing::HeadlessEngine;

TEST(ThreadsTest, TheThreadThatMakesTheEngineIsTheMainThread) {
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::atomic<bool> elsewhere{true};
    std::thread([&elsewhere] { elsewhere = IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);

    // An engine made on another thread makes that one the main thread, until
    // the next engine is made.
    std::atomic<bool> workerWasMain{false};
    std::thread([&workerWasMain] {
        HeadlessEngine h;
        workerWasMain = IsMainThread();
    }).join();
    EXPECT_TRUE(workerWasMain);
    EXPECT_FALSE(IsMainThread());
    HeadlessEngine h;
    EXPECT_TRUE(IsMainThread());
}

}  // namespace
}  // namespace engine
