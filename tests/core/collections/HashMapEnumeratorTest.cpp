/*
 * Checks the ways of walking a HashMap: the explicit enumerator, range-for, and the key and value
 * views. The enumerator watches the map's version and raises when the map is changed behind its
 * back, while its own RemapCurrent and UnmapCurrent are allowed. Removals made through it are
 * settled only by Dispose, so the order of Advance, UnmapCurrent and Dispose matters. Range-for is
 * a separate walk, and it is held against the enumerator over many sizes and through a rebuild of
 * the buckets.
 */
#include "core/collections/HashMap.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/core/BlockHash.h"

namespace Quellix::Ostrel {
namespace {

using LongMap = HashMap<int64_t, int64_t>;

LongMap ThreeEntries() {
    LongMap map;
    for (int64_t k : {4, 9, 15}) map.Set(k, k * 10);
    return map;
}

std::vector<int64_t> WalkKeys(LongMap& map) {
    std::vector<int64_t> keys;
    for (auto [k, v] : map) keys.push_back(k);
    return keys;
}

TEST(HashMapEnumerator, FallingBucketOrder) {
    LongMap map = ThreeEntries();
    std::vector<int64_t> expected;
    // Derives the expected order from the buckets themselves, highest index first. The literal
    // list below then fixes it, so a changed bucket layout shows up as well.
    for (int32_t i = map.BucketCount() - 1; i >= 0; --i) {
        if (!map.IsFreeAt(i)) expected.push_back(map.BucketAt(i).Key);
    }
    EXPECT_EQ(expected, (std::vector<int64_t>{15, 9, 4}));
    auto e = map.GetEnumerator();
    std::vector<int64_t> seen;
    while (e.Advance()) {
        seen.push_back(e.Current().first);
        EXPECT_EQ(e.CurrentValue(), e.Current().first * 10);
    }
    EXPECT_EQ(seen, expected);
    // Asking again after the end stays false and does not start over.
    EXPECT_FALSE(e.Advance());
    EXPECT_EQ(WalkKeys(map), expected);

    LongMap empty;
    auto none = empty.GetEnumerator();
    EXPECT_FALSE(none.Advance());
}

TEST(HashMapEnumerator, ChangesElsewhereAreDetected) {
    LongMap map = ThreeEntries();
    auto e = map.GetEnumerator();
    ASSERT_TRUE(e.Advance());
    map.Set(int64_t{100}, int64_t{1});
    try {
        e.Advance();
        ADD_FAILURE() << "no error";
    } catch (const base::InvalidOperationException& ex) {
        EXPECT_STREQ(ex.what(), "HashMap was modified elsewhere while iterating through it.");
    }
    // Removal checks the version too, so a stale enumerator cannot touch the changed map.
    EXPECT_THROW(e.UnmapCurrent(), base::InvalidOperationException);

    LongMap compared = ThreeEntries();
    compared.SetValueComparator(&Comparator<int64_t>::Default());
    auto walk = compared.GetEnumerator();
    ASSERT_TRUE(walk.Advance());
    compared.Set(int64_t{4}, int64_t{40});  // equal value: the version stays
    // Add does not overwrite: key 9 is already there, so nothing changes and the walk may go on.
    compared.Add(int64_t{9}, int64_t{1});   // refused
    EXPECT_TRUE(walk.Advance());

    // Once every counted entry is out, Advance answers false without checking.
    LongMap one;
    one.Set(int64_t{1}, int64_t{1});
    auto last = one.GetEnumerator();
    ASSERT_TRUE(last.Advance());
    one.Set(int64_t{2}, int64_t{2});
    EXPECT_FALSE(last.Advance());
}

TEST(HashMapEnumerator, UnmapCurrentIsAppliedOnDispose) {
    LongMap all = ThreeEntries();
    {
        auto e = all.GetEnumerator();
        while (e.Advance()) e.UnmapCurrent();
        // The entries are only marked so far; the count falls when the enumerator is disposed.
        EXPECT_EQ(all.Count(), 3);
        e.Dispose();
    }
    EXPECT_EQ(all.Count(), 0);
    // Once the map is empty no bucket keeps any hash mark, so later lookups start from a clean
    // array.
    for (int32_t i = 0; i < all.BucketCount(); ++i) EXPECT_EQ(all.BucketAt(i).DirtyHash, 0);

    LongMap some = ThreeEntries();
    auto e = some.GetEnumerator();
    ASSERT_TRUE(e.Advance());
    const int64_t removed = e.Current().first;
    e.UnmapCurrent();
    EXPECT_EQ(e.Current().first, removed);  // still shows the removed pair
    EXPECT_EQ(some.Count(), 3);
    // Lookups miss the removed key at once, although Count still includes it until Dispose.
    EXPECT_FALSE(some.ContainsKey(removed));
    EXPECT_TRUE(e.Advance());
    // Disposing halfway through a walk still applies the removal made before, leaving 2 of 3.
    e.Dispose();
    EXPECT_EQ(some.Count(), 2);
    e.Dispose();  // a second dispose does nothing
    EXPECT_EQ(some.Count(), 2);
    EXPECT_THROW(e.Reset(), base::InvalidOperationException);
}

TEST(HashMapEnumerator, RemapCurrentAndEndOfWalk) {
    LongMap map = ThreeEntries();
    auto e = map.GetEnumerator();
    ASSERT_TRUE(e.Advance());
    const int64_t key = e.Current().first;
    e.RemapCurrent(int64_t{-1});
    EXPECT_EQ(map[key], -1);
    // The enumerator holds its own copy of the pair, so it goes on showing the old value while the
    // map already has -1. The remap does not invalidate the walk either, as the next Advance
    // shows.
    EXPECT_EQ(e.CurrentValue(), key * 10);
    EXPECT_TRUE(e.Advance());
    EXPECT_TRUE(e.Advance());
    EXPECT_FALSE(e.Advance());
    e.UnmapCurrent();  // nothing after the end
    EXPECT_EQ(map.Count(), 3);
    try {
        // After the end there is no current entry: UnmapCurrent lets that pass, RemapCurrent
        // raises, here with a text that speaks of disposal although Dispose was not called.
        e.RemapCurrent(int64_t{0});
        ADD_FAILURE() << "no error";
    } catch (const base::InvalidOperationException& ex) {
        EXPECT_STREQ(ex.what(), "HashMap.Enumerator.RemapCurrent(V) cannot be called after disposal.");
    }
    // Reaching the end is not disposal, so Reset still works and the whole walk can be repeated.
    e.Reset();
    int32_t n = 0;
    while (e.Advance()) ++n;
    EXPECT_EQ(n, 3);
}

TEST(HashMapViews, LiveReadOnlyViews) {
    LongMap map = ThreeEntries();
    auto keys = map.Keys();
    auto values = map.Values();
    EXPECT_EQ(keys.Count(), 3);
    EXPECT_TRUE(keys.IsReadOnly());
    EXPECT_TRUE(keys.Contains(9));
    EXPECT_TRUE(values.Contains(90));
    map.Set(int64_t{21}, int64_t{210});
    EXPECT_EQ(values.Count(), 4);  // live
    std::vector<int64_t> seen;
    for (int64_t k : keys) seen.push_back(k);
    EXPECT_EQ(seen, WalkKeys(map));
    // The view's sync root is the map itself, not the view, so code locking on either shares one
    // object.
    EXPECT_EQ(keys.SyncRoot(), &map);
    EXPECT_FALSE(values.IsSynchronized());

    try {
        keys.Add(1);
        ADD_FAILURE() << "no error";
    } catch (const base::NotSupportedException& ex) {
        EXPECT_STREQ(ex.what(), "KeySet is read only.");
    }
    try {
        values.Clear();
        ADD_FAILURE() << "no error";
    } catch (const base::NotSupportedException& ex) {
        EXPECT_STREQ(ex.what(), "ValueCollection is read only.");
    }
    auto walk = keys.GetEnumerator();
    // A view's enumerator cannot be rewound, unlike the map's own; a new one has to be requested.
    EXPECT_THROW(walk.Reset(), base::NotSupportedException);
}
// Range-for keeps its own walk over the occupancy bits; it must hand out
// what the enumerator hands out, for every layout, across words of the
// bitmap, with removals and with keys whose hash bits are 0.
template <class Map, class Make>
void ExpectRangeForWalksAsTheEnumerator(Make make) {
    // The fixed seed makes a failing layout reproducible.
    std::mt19937 random(5);
    // 63, 64 and 65 straddle the edge of a 64-bit word; the larger sizes spread over several
    // words.
    for (const int32_t size : {0, 1, 2, 63, 64, 65, 200, 1000}) {
        for (const bool blockHashed : {false, true}) {
            Map map;
            if (blockHashed) map.SetKeyComparator(&CoreTests::kBlockHash);
            // Keys are drawn from about four times the size, so some repeat and overwrite, and
            // many removals below miss. The map may therefore hold fewer entries than size, which
            // is why the final check uses Count. For size 0 the range shrinks to the single key 1.
            std::uniform_int_distribution<int64_t> key(1, 4 * static_cast<int64_t>(size) + 1);
            for (int32_t i = 0; i < size; ++i) map.Set(key(random), make(i));
            for (int32_t i = 0; i < size / 3; ++i) map.Unmap(key(random));
            std::vector<int64_t> enumerated;
            auto e = map.GetEnumerator();
            while (e.Advance()) enumerated.push_back(e.Current().first);
            e.Dispose();
            std::vector<int64_t> walked;
            for (auto [k, v] : map) walked.push_back(k);
            // Compares the sequences, not just the sets, so the order must match too.
            EXPECT_EQ(walked, enumerated) << "size " << size << (blockHashed ? " block-hashed" : "");
            EXPECT_EQ(walked.size(), static_cast<size_t>(map.Count()));
        }
    }
}

TEST(HashMapEnumerator, RangeForWalksAsTheEnumerator) {
    ExpectRangeForWalksAsTheEnumerator<LongMap>([](int32_t i) { return int64_t{i}; });
    ExpectRangeForWalksAsTheEnumerator<HashMap<int64_t, std::string>>([](int32_t i) { return std::to_string(i); });
    ExpectRangeForWalksAsTheEnumerator<HashMap<int64_t, std::any>>([](int32_t i) { return std::any(i); });
}

TEST(HashMapEnumerator, RebuildInsideARangeForHandsOutOnlyHeldEntries) {
    // Growing or trimming the buckets keeps the version, so the walk goes
    // on; whatever it then hands out must be an entry the map holds.
    for (const bool grow : {true, false}) {
        HashMap<int64_t, std::string> map;
        // Leaves 50 entries in an array grown for 500, so there is room for a real shrink as well
        // as for growth.
        for (int64_t k = 1; k <= 500; ++k) map.Set(k * 7919, std::to_string(k * 7919));
        for (int64_t k = 1; k <= 450; ++k) map.Unmap(k * 7919);  // trimming then shrinks the array
        bool rebuilt = false;
        int32_t seen = 0;
        for (auto entry : map) {
            const int64_t k = entry.first;  // copies: the rebuild moves the entry
            const std::string v = entry.second;
            if (!rebuilt) {
                grow ? (void)map.EnsureCapacity(4000) : map.TrimExcess();
                rebuilt = true;
            }
            // Looks the key up in the rebuilt map: a walk reading stale positions would hand out a
            // key that is not held or a value belonging to another key.
            const std::string* held = map.FindPtr(k);
            ASSERT_NE(held, nullptr) << k;
            EXPECT_EQ(v, *held);
            EXPECT_EQ(v, std::to_string(k));
            ++seen;
        }
        // Only an upper bound, because entries may have moved to positions the walk has already
        // passed and are then left out.
        EXPECT_LE(seen, 50);
    }
}

TEST(HashMapViews, CopyTo) {
    LongMap map = ThreeEntries();
    std::vector<int64_t> array(3, -7);
    EXPECT_THROW(map.Keys().CopyTo(std::span<int64_t>(array), -1), base::ArgumentOutOfRangeException);
    // Copying stops at the end of the span: from index 1 there is room for 150 and 90, and the
    // third value, 40, is dropped without an error. Slot 0 keeps its -7.
    map.Values().CopyTo(std::span<int64_t>(array), 1);  // two slots short of all three
    EXPECT_EQ(array[0], -7);
    EXPECT_EQ(array[1], 150);
    EXPECT_EQ(array[2], 90);
    std::vector<std::any> untyped(3);
    // An untyped target receives each key wrapped in an any of the key's own type, so it must be
    // cast back to exactly int64_t.
    map.Keys().CopyTo(std::span<std::any>(untyped), 0);
    EXPECT_EQ(std::any_cast<int64_t>(untyped[0]), 15);
    std::vector<std::pair<int64_t, int64_t>> pairs;
    EXPECT_THROW(map.CopyTo(pairs, 0), base::NotImplementedException);
}

TEST(HashMapViews, UnmapNulls) {
    HashMap<std::string, std::shared_ptr<int>> map;
    map.Set("a", std::make_shared<int>(1));
    map.Set("b", std::shared_ptr<int>());
    map.Set("c", std::shared_ptr<int>());
    // Null values are ordinary counted entries until this call, which returns how many it removed.
    EXPECT_EQ(map.UnmapNulls(), 2);
    EXPECT_EQ(map.Count(), 1);
    EXPECT_TRUE(map.ContainsKey("a"));
    HashMap<std::string, std::shared_ptr<int>> empty;
    EXPECT_EQ(empty.UnmapNulls(), 0);
}

}  // namespace
}  // namespace Quellix::Ostrel
