// The bucket layouts (inline slots, constructed always when trivial and only
// in occupied buckets otherwise; indexed entries for std::any values) must
// behave as one map: the same random operations on a map of each kind leave
// the same buckets, marks, counters and orders.
#include "core/collections/HashMap.h"

#include <gtest/gtest.h>

#include <any>
#include <random>
#include <string>
#include <vector>

#include "tests/core/BlockHash.h"

namespace Quellix::Ostrel {
namespace {

using CoreTests::kBlockHash;

using InlineMap = HashMap<int64_t, int64_t>;
using ConstructedMap = HashMap<int64_t, std::string>;
using IndexedMap = HashMap<int64_t, std::any>;
// These checks tie the three map types to the three layouts. If the choice of layout changed, the
// tests would still pass while comparing the same layout twice, so it fails at compile time
// instead.
static_assert(detail::kTrivialSlot<int64_t, int64_t> && !detail::kTrivialSlot<int64_t, std::string>);
static_assert(
    std::is_same_v<detail::HashMapSlots<int64_t, std::string>, detail::HashMapInlineSlots<int64_t, std::string>>);
static_assert(std::is_same_v<detail::HashMapSlots<int64_t, std::any>, detail::HashMapIndexedSlots<int64_t, std::any>>);

// The inline map stores the number and the other maps store this text, so 42 in one matches "value
// 42" in the other.
std::string Text(int64_t v) { return "value " + std::to_string(v); }
std::string AsText(const std::string& v) { return v; }
// An empty std::any becomes an empty string, which stored text never is. A std::any holding
// another type would throw.
std::string AsText(const std::any& v) { return v.has_value() ? std::any_cast<std::string>(v) : std::string(); }

// Walks with the iterator, while Visited goes through ForEachEntry; the two must agree on the
// order.
template <class Map>
std::vector<int64_t> Walked(Map& map) {
    std::vector<int64_t> keys;
    for (auto [key, value] : map) keys.push_back(key);
    return keys;
}
template <class Map>
std::vector<int64_t> Visited(const Map& map) {
    std::vector<int64_t> keys;
    map.ForEachEntry([&](const int64_t& key, const auto&) { keys.push_back(key); });
    return keys;
}

// The inline map is the model that the other layouts are measured against. A failed assertion
// leaves just this helper, so callers have to check for failure themselves.
template <class Map>
void ExpectSame(InlineMap& a, Map& b) {
    ASSERT_EQ(a.Count(), b.Count());
    // Must hold before the loop, which indexes both maps by the first map's bucket count.
    ASSERT_EQ(a.BucketCount(), b.BucketCount());
    EXPECT_EQ(a.LoadLimit(), b.LoadLimit());
    EXPECT_EQ(a.LongestChain(), b.LongestChain());
    EXPECT_EQ(a.Collisions(), b.Collisions());
    EXPECT_EQ(a.Version(), b.Version());
    EXPECT_EQ(a.CachedLookup(), b.CachedLookup());
    for (int32_t i = 0; i < a.BucketCount(); ++i) {
        ASSERT_EQ(a.IsFreeAt(i), b.IsFreeAt(i)) << "bucket " << i;
        // Compared before free buckets are skipped, so marks left on a free bucket have to match
        // too.
        ASSERT_EQ(a.BucketAt(i).DirtyHash, b.BucketAt(i).DirtyHash) << "bucket " << i;
        // Key and value of a free bucket are not read, because the non-trivial layouts need not
        // have constructed them there.
        if (a.IsFreeAt(i)) continue;
        ASSERT_EQ(a.BucketAt(i).Key, b.BucketAt(i).Key);
        ASSERT_EQ(Text(a.BucketAt(i).Value), AsText(b.BucketAt(i).Value));
    }
    const std::vector<int64_t> order = Walked(a);
    EXPECT_EQ(Walked(b), order);
    EXPECT_EQ(Visited(a), order);
    EXPECT_EQ(Visited(b), order);
}

template <class Map>
void RandomOperationsLeaveTheSameMap() {
    using V = std::remove_cvref_t<decltype(std::declval<Map&>().BucketAt(0).Value)>;
    // The fixed seed repeats the same operations on each run, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    for (int round = 0; round < 40; ++round) {
        // Even rounds grow from the default size and odd rounds start with a requested capacity of
        // 30. Both maps get the same parameters, otherwise their bucket counts would differ from
        // the start.
        InlineMap a(round % 2 == 0 ? HashMapParams{} : HashMapParams(30));
        Map b(round % 2 == 0 ? HashMapParams{} : HashMapParams(30));
        a.SetKeyComparator(&kBlockHash);
        b.SetKeyComparator(&kBlockHash);
        for (int step = 0; step < 400; ++step) {
            // Few blocks, so that chains, marks and zero hashes are common.
            const auto key = static_cast<int64_t>(random() % 6) * 256 + static_cast<int64_t>(random() % 40);
            // Arguments are drawn once, before either map is touched, so both receive the same
            // ones. There are 6 * 40 = 240 possible keys, so 400 steps often meet a key that is
            // already present.
            const auto value = static_cast<int64_t>(random() % 1000);
            switch (random() % 12) {
                case 0:
                case 1:
                case 2: EXPECT_EQ(a.OverMap(key, value), b.OverMap(key, V(Text(value)))); break;
                case 3: EXPECT_EQ(a.Map(key, value), b.Map(key, V(Text(value)))); break;
                case 4:
                case 5: EXPECT_EQ(a.Unmap(key), b.Unmap(key)); break;
                case 6: {
                    int64_t oldA = 0;
                    V oldB;
                    EXPECT_EQ(a.Pop(key, oldA), b.Pop(key, oldB));
                    // When the key was absent oldB stays empty and there is no text to compare;
                    // the returned flags were compared above.
                    if (!AsText(oldB).empty()) {
                        EXPECT_EQ(Text(oldA), AsText(oldB));
                    }
                    break;
                }
                case 7: EXPECT_EQ(a.Remap(key, value), b.Remap(key, V(Text(value)))); break;
                case 8: EXPECT_EQ(a.ContainsKey(key), b.ContainsKey(key)); break;
                case 9: {
                    // Removing every other entry while walking, removals pending until the end.
                    auto walkA = a.GetEnumerator();
                    auto walkB = b.GetEnumerator();
                    bool odd = false;
                    while (walkA.Advance()) {
                        ASSERT_TRUE(walkB.Advance());
                        ASSERT_EQ(walkA.Key(), walkB.Key());
                        // The flag flips before it is tested, so the first, third and fifth
                        // entries are removed and the second and fourth stay.
                        if ((odd = !odd)) {
                            walkA.UnmapCurrent();
                            walkB.UnmapCurrent();
                        }
                    }
                    // The first walk has ended, so the second must end at the same entry.
                    EXPECT_FALSE(walkB.Advance());
                    break;
                }
                case 10:
                    // Clearing happens in about 1 of 12 * 8 = 96 steps, roughly four times a
                    // round, which leaves the maps time to fill up in between.
                    if (random() % 8 == 0) {
                        EXPECT_EQ(a.Clear(), b.Clear());
                    } else if (random() % 4 == 0) {
                        a.TrimExcess();
                        b.TrimExcess();
                    } else {
                        const auto room = static_cast<int32_t>(random() % 80);
                        EXPECT_EQ(a.EnsureCapacity(room), b.EnsureCapacity(room));
                    }
                    break;
                default:
                    // Neither laying the entries out in bucket order nor copying changes the map.
                    b.OrderEntries();
                    // Copies both maps and moves the copies back, so marks, version and counters
                    // must survive the copy for the comparison below to hold.
                    if (random() % 2 == 0) {
                        InlineMap copyA = a;
                        Map copyB = b;
                        a = std::move(copyA);
                        b = std::move(copyB);
                    }
                    break;
            }
            ExpectSame(a, b);
            // Stops at the first difference; later steps would only repeat it.
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(HashMapLayout, RandomOperationsLeaveTheSameMap) {
    RandomOperationsLeaveTheSameMap<ConstructedMap>();
    RandomOperationsLeaveTheSameMap<IndexedMap>();
}

TEST(HashMapLayout, EntryRoomChangesNothingButTheAllocation) {
    // Filling past the room and past the load limit (17 -> 47 buckets) works
    // as without it; ordered entries walk as the buckets do.
    for (const int32_t room : {0, 1, 3, 12, 40}) {
        SCOPED_TRACE(room);
        // Just this map is given entry room. The plain one grows as needed, and the inline one
        // serves as the model for the bucket comparison.
        IndexedMap sized(HashMapParams(12), IndexedMap::EntryRoom{room});
        IndexedMap plain(HashMapParams(12));
        InlineMap model(HashMapParams(12));
        for (int64_t k = 1; k <= 30; ++k) {
            const int64_t key = k * 7919;
            sized.Set(key, std::any(Text(k)));
            plain.Set(key, std::any(Text(k)));
            model.Set(key, k);
        }
        sized.OrderEntries();
        EXPECT_EQ(sized.BucketCount(), plain.BucketCount());
        EXPECT_EQ(Visited(sized), Walked(plain));
        ExpectSame(model, sized);
        // Removes k = 1, 4, 7 up to 28, ten of the thirty entries, and so leaves gaps among the
        // ordered ones.
        for (int64_t k = 1; k <= 30; k += 3) EXPECT_TRUE(sized.Unmap(k * 7919));
        for (int64_t k = 1; k <= 30; k += 3) plain.Unmap(k * 7919);
        EXPECT_EQ(Visited(sized), Walked(plain));  // holes end the order; the buckets lead again
        // 2 is not in the removed series, so its value must still be found.
        EXPECT_EQ(AsText(sized[2 * 7919]), Text(2));
    }
}

TEST(HashMapLayout, ValuesStayPutWhenOthersAreRemoved) {
    IndexedMap map;
    for (int64_t k = 1; k <= 12; ++k) map.Set(k * 1000, std::any(Text(k)));
    // The address is kept across all the changes below; the test is about this pointer remaining
    // valid.
    const std::any* kept = map.FindPtr(5000);
    for (int64_t k = 1; k <= 12; ++k) {
        if (k != 5) map.Unmap(k * 1000);
    }
    EXPECT_EQ(map.FindPtr(5000), kept);
    EXPECT_EQ(AsText(*kept), Text(5));
    // Freed entries are reused before the array grows.
    for (int64_t k = 20; k < 31; ++k) map.Set(k * 1000, std::any(Text(k)));
    // The eleven new keys, 20000 to 30000, exactly fill the eleven freed entries, so the array
    // need not grow and the kept value need not move. One more key would lose that guarantee.
    EXPECT_EQ(map.FindPtr(5000), kept);
    EXPECT_EQ(map.Count(), 12);
}

}  // namespace
}  // namespace Quellix::Ostrel
