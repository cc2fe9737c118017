/*
 * Checks a pool of reusable string buffers and a small text sink that appends to a string or
 * passes text on to an output stream. The pool's idle count is static, so it carries over between
 * these tests. The first test therefore starts with a low-memory call to reach a known count, and
 * some later checks use bounds instead of exact numbers. A builder leaves the pool by a hire or
 * borrow and comes back by an explicit return or when its scope guard ends.
 */
#include "core/text/RecycledStringBuilder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "core/text/StringStream.h"
#include "engine/runtime/Engine.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

TEST(RecycledStringBuilder, PoolKeepsAtMostFourIdleBuilders) {
    RecycledStringBuilder::OnLowMemory();
    EXPECT_EQ(RecycledStringBuilder::IdleCount(), 1);
    std::vector<std::string> hired;
    // One builder is idle here, so the first hire takes it and the other two are served from an
    // empty pool.
    for (int i = 0; i < 3; ++i) hired.push_back(RecycledStringBuilder::HireBuilder("x", 16));
    EXPECT_EQ(RecycledStringBuilder::IdleCount(), 0);
    EXPECT_EQ(hired[0], "x");  // a pooled builder gets the initial text too
    for (int i = 0; i < 5; ++i) RecycledStringBuilder::FireBuilder(std::string(100, 'a'));
    EXPECT_EQ(RecycledStringBuilder::IdleCount(), 4);  // the fifth is dropped
    std::string again = RecycledStringBuilder::Borrow();
    EXPECT_TRUE(again.empty());  // idle builders are emptied
    EXPECT_GE(again.capacity(), 100u);

    std::string huge;
    huge.reserve(200000);
    // The borrow above left three idle, so there is room by count; this checks the limit on
    // capacity.
    RecycledStringBuilder::FireBuilder(std::move(huge));
    EXPECT_LE(RecycledStringBuilder::Borrow().capacity(), RecycledStringBuilder::MAX_IDLE_CAPACITY);
    RecycledStringBuilder::OnLowMemory();
    EXPECT_EQ(RecycledStringBuilder::IdleCount(), 1);
}

TEST(RecycledStringBuilder, ScopeGuardAndThreads) {
    {
        // The inner block ends the guard's life before the idle count is read; its destructor
        // hands the builder back.
        RecycledStringBuilder rsb("ab");
        rsb.Builder() += "c";
        EXPECT_EQ(rsb.Builder(), "abc");
    }
    EXPECT_GE(RecycledStringBuilder::IdleCount(), 1);
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                RecycledStringBuilder rsb;
                rsb.Builder() += "text";
            }
        });
    }
    for (auto& t : threads) t.join();
    // How many builders overlap depends on thread scheduling, so only the upper bound can be
    // checked.
    EXPECT_LE(RecycledStringBuilder::IdleCount(), 4);
}

TEST(RecycledStringBuilder, LowMemoryNoticeShrinksThePool) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    for (int i = 0; i < 3; ++i) RecycledStringBuilder::Return(std::string(50, 'x'));
    RecycledStringBuilder::Return(RecycledStringBuilder::Borrow());  // first use under this engine
    // With just one idle builder the last check would pass without any shrinking, so the test
    // stops here in that case.
    ASSERT_GT(RecycledStringBuilder::IdleCount(), 1);
    h.engine().NotifyLowMemory();
    EXPECT_EQ(RecycledStringBuilder::IdleCount(), 1);
}

TEST(StringStream, BuilderAndWriter) {
    StringStream built = StringStream::ForBuilder();
    built.Put('-', 3);
    built.Put("ab");
    built.Put('x', 0);
    EXPECT_EQ(built.ToString(), "---ab");
    built.Dispose();
    EXPECT_EQ(built.ToString(), "");

    std::ostringstream out;
    {
        StringStream writer = StringStream::ForWriter(out);
        writer.Put('a', 2);
        writer.Put("bc");
        EXPECT_EQ(writer.ToString(), "aabc");
    }
    EXPECT_EQ(out.str(), "aabc");
    // The cast selects the string pointer constructor. With a null target, text put in is dropped
    // and reading gives an empty text.
    StringStream unset(static_cast<std::string*>(nullptr));
    unset.Put("ignored");
    EXPECT_EQ(unset.ToString(), "");
}

}  // namespace
}  // namespace Quellix::Ostrel
