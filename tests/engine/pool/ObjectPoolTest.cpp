// The generic pool: reuse, the actions and their order, the maximum kept,
// the duplicate-release check.

#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Elements are numbered as they are made, so a trace entry such as "release 1" tells which element
// was handled. The pool's actions capture `this`: the fixture must stay in place and outlive every
// pool it hands out.
struct Fixture {
    int made = 0;
    std::vector<std::string> trace;
    ObjectPool<std::shared_ptr<int>> Pool(int maxSize = 10000, bool check = true) {
        return ObjectPool<std::shared_ptr<int>>([this] { return std::make_shared<int>(++made); },
                                                [this](auto& e) { trace.push_back("get " + std::to_string(*e)); },
                                                [this](auto& e) { trace.push_back("release " + std::to_string(*e)); },
                                                [this](auto& e) { trace.push_back("destroy " + std::to_string(*e)); },
                                                check, 4, maxSize);
    }
};

TEST(ObjectPoolTest, ReusesReleasedElementsAndCountsThem) {
    Fixture f;
    auto pool = f.Pool();
    auto a = pool.Get();
    auto b = pool.Get();
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 2);
    pool.Release(a);
    EXPECT_EQ(pool.CountInactive(), 1);
    // Comparing shared pointers compares identity, so this proves reuse and not merely an equal
    // number.
    EXPECT_EQ(pool.Get(), a);  // the released one, not a new one
    EXPECT_EQ(f.made, 2);
    EXPECT_EQ(f.trace, (std::vector<std::string>{"get 1", "get 2", "release 1", "get 1"}));
}

TEST(ObjectPoolTest, KeepsAtMostMaxSizeAndDestroysTheRest) {
    // Declared outside the inner block because the pool's destructor still writes to this trace.
    Fixture f;
    {
        auto pool = f.Pool(1);
        auto a = pool.Get();
        auto b = pool.Get();
        pool.Release(a);
        pool.Release(b);  // one is kept already: b goes
        // The destroyed element leaves the total as well, so only the kept one is counted.
        EXPECT_EQ(pool.CountAll(), 1);
        EXPECT_EQ(pool.CountInactive(), 1);
        EXPECT_EQ(f.trace.back(), "destroy 2");
    }
    EXPECT_EQ(f.trace.back(), "destroy 1");  // the pool's end destroys what it keeps
}

TEST(ObjectPoolTest, ARepeatedReleaseIsRefusedUnlessUnchecked) {
    Fixture f;
    auto pool = f.Pool();
    auto a = pool.Get();
    pool.Release(a);
    // Caught by hand so that the exact message can be compared; ADD_FAILURE covers the case where
    // nothing is thrown.
    try {
        pool.Release(a);
        ADD_FAILURE() << "accepted twice";
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Trying to release an object that has already been released to the pool.");
    }
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(f.trace.back(), "release 1");  // the refused release ran no action

    auto unchecked = f.Pool(10, false);
    auto b = unchecked.Get();
    unchecked.Release(b);
    // With the check off, the same element is accepted twice without an exception.
    EXPECT_NO_THROW(unchecked.Release(b));
}

TEST(ObjectPoolTest, RefusesAnUnusableSetUp) {
    // A maximum size of 0 is refused, as is a missing create function below.
    EXPECT_THROW(ObjectPool<int>([] { return 1; }, {}, {}, {}, true, 10, 0), base::ArgumentException);
    EXPECT_THROW(ObjectPool<int>(nullptr), base::ArgumentNullException);
    // Elements that cannot be compared or copied work too.
    ObjectPool<std::unique_ptr<int>> owned([] { return std::make_unique<int>(7); });
    auto element = owned.Get();
    // A unique pointer can only be moved, so the pool has to take and return elements without
    // copying them.
    owned.Release(std::move(element));
    EXPECT_EQ(*owned.Get(), 7);
}

}  // namespace
}  // namespace engine
