/*
 * Checks how a pool picks, creates and refuses elements. Flag stands in for a pooled object: the
 * tests set its inUse by hand and read asked to see how far a search went.
 */
#include <gtest/gtest.h>

#include "protocol/net/Pool/GeneralPool.h"

namespace {

using Vornak::Common::Pool::GeneralPool;
using Vornak::Common::Pool::IPoolable;

struct Flag : IPoolable {
    bool inUse = false;
    // Counts the IsInUse calls, which makes the end of a search visible.
    int asked = 0;
    bool IsInUse() override {
        ++asked;
        return inUse;
    }
};

GeneralPool<Flag> Pool(int start, int overflow) {
    return GeneralPool<Flag>([] { return std::make_unique<Flag>(); }, start, overflow);
}

TEST(GeneralPoolTest, TheLowestFreeElementIsHandedOutAndTheSearchStopsThere) {
    auto pool = Pool(3, 1);
    EXPECT_EQ(pool.GetPoolSize(), 0) << "nothing is made before CreateImmediately";
    pool.CreateImmediately();
    pool.At(0).inUse = true;
    EXPECT_EQ(pool.GetFreeObject(false), &pool.At(1));
    // Element 0 is busy and element 1 is free, so element 2 must not even be asked.
    EXPECT_EQ(pool.At(2).asked, 0);
    EXPECT_FALSE(pool.At(1).inUse) << "the pool does not activate what it hands out";
}

TEST(GeneralPoolTest, WhenAllAreInUseThePoolGrowsByItsOverflowOrAnswersNothing) {
    auto pool = Pool(2, 3);
    pool.CreateImmediately();
    pool.At(0).inUse = pool.At(1).inUse = true;
    EXPECT_EQ(pool.GetFreeObject(false), nullptr);
    EXPECT_EQ(pool.GetPoolSize(), 2);
    // Two elements plus an overflow of 3 make five. The one at index 4 is returned, which leaves 2
    // and 3 free for later calls.
    const Flag* created = pool.GetFreeObject(true);
    EXPECT_EQ(pool.GetPoolSize(), 5);
    EXPECT_EQ(created, &pool.At(4)) << "the last of the new elements";

    // Without an overflow the pool would hand out an element in use: refused.
    auto fixed = Pool(1, 0);
    fixed.CreateImmediately();
    fixed.At(0).inUse = true;
    EXPECT_THROW(fixed.GetFreeObject(true), base::InvalidOperationException);
}

}  // namespace
