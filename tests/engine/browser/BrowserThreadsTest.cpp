// The page has one thread: the worker pool and thread groups run their work
// on the caller's thread, in the order given, and still report failures the
// way the threaded forms do.

#include "engine/threads/ThreadGroup.h"
#include "engine/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(BrowserThreadsTest, PoolTasksRunBeforeRunReturnsWithTheirOwnTasksQueuedBehind) {
    std::vector<std::string> order;
    int failures = 0;
    WorkerPool pool([&](std::exception_ptr) { ++failures; });
    EXPECT_EQ(pool.WorkerCount(), 1u);
    pool.Run([&] {
        order.push_back("outer");
        pool.Run([&] { order.push_back("inner"); });
        order.push_back("outer done");
        throw std::runtime_error("task failed");
    });
    pool.Run([&] { order.push_back("next"); });
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "outer done", "inner", "next"}));
    EXPECT_EQ(failures, 1) << "a throwing task is reported and the queue goes on";
}

TEST(BrowserThreadsTest, GroupWorkIsDoneWhenStartReturns) {
    int done = 0;
    ThreadGroup group;
    group.Start([&] { ++done; });
    EXPECT_EQ(done, 1);
    group.Join();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace engine
