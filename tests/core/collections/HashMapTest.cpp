/*
 * Exercises an open-addressing hash map through its observable state: counts, load limit, version,
 * cached lookup and the DirtyHash of single buckets. In a free bucket, a DirtyHash of 0 means
 * never used; a negative one carries the mark that a probe went past, which a removal must leave
 * in place or later keys on the chain are lost. The early tests hold small maps to single rules,
 * and the last one plays random operations against std::unordered_map. The integer maps refuse key
 * 0, so entries use other keys.
 */
#include "core/collections/HashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/core/BlockHash.h"

namespace Quellix::Ostrel {
namespace {

using LongMap = HashMap<int64_t, int64_t>;

using CoreTests::kBlockHash;

int32_t IndexOf(const LongMap& map, int64_t key) { return map.FindBucket(key); }

// Every entry is reachable, counted once, and the free/occupied split is consistent.
template <class K, class V>
void ExpectConsistent(const HashMap<K, V>& map) {
    int32_t occupied = 0;
    for (int32_t i = 0; i < map.BucketCount(); ++i) {
        if (map.IsFreeAt(i)) continue;
        ++occupied;
        // Looking the key up again must lead back to this very index: a broken chain gives a
        // negative result, and a duplicate key gives the index of the other copy.
        EXPECT_EQ(map.FindBucket(map.BucketAt(i).Key), i);
    }
    EXPECT_EQ(occupied, map.Count());
}

TEST(HashMap, DefaultSizingAndGrowthOnThirteenthInsert) {
    LongMap map;
    EXPECT_EQ(map.BucketCount(), 17);
    // 17 * 0.72 = 12.24, so twelve entries fit and the thirteenth needs the larger array of 47
    // with its limit of 34.
    EXPECT_EQ(map.LoadLimit(), 12);
    EXPECT_EQ(map.CachedLookup(), INT32_MIN);
    for (int64_t k = 1; k <= 12; ++k) EXPECT_TRUE(map.Map(k, k * 10));
    EXPECT_EQ(map.BucketCount(), 17);
    EXPECT_TRUE(map.Map(int64_t{13}, int64_t{130}));
    EXPECT_EQ(map.BucketCount(), 47);
    EXPECT_EQ(map.LoadLimit(), 34);
    for (int64_t k = 1; k <= 13; ++k) EXPECT_EQ(map[k], k * 10);
    // A capacity goes through the conversion of the sizing record.
    EXPECT_EQ(LongMap(100).BucketCount(), 149);
    EXPECT_EQ(LongMap(HashMapParams{}).BucketCount(), 17);
}

TEST(HashMap, NoneKeysAreRefusedWithoutError) {
    LongMap map;
    map.Set(int64_t{0}, int64_t{1});
    map.Add(int64_t{0}, int64_t{1});
    EXPECT_FALSE(map.Map(int64_t{0}, int64_t{1}));
    EXPECT_FALSE(map.OverMap(int64_t{0}, int64_t{1}));
    int64_t pre = 0;
    // The form with an output value tells three outcomes apart: nullopt for a refused key, true
    // for an insertion, false for a key already there. On refusal the output takes the offered
    // value.
    EXPECT_EQ(map.Map(0, 7, pre), std::nullopt);
    EXPECT_EQ(pre, 7);
    EXPECT_EQ(map.Count(), 0);
    map.Set(int64_t{4}, int64_t{1});
    EXPECT_FALSE(map.ContainsKey(0));
    EXPECT_EQ(map.FindBucket(0), INT32_MIN);
    EXPECT_EQ(map.CachedLookup(), INT32_MIN);
    EXPECT_FALSE(map.Unmap(0));
    EXPECT_EQ(map[0], 0);
}

TEST(HashMap, InsertionFormsAndResults) {
    LongMap map;
    map.Add(int64_t{3}, int64_t{30});
    map.Add(int64_t{3}, int64_t{31});
    EXPECT_EQ(map[3], 30);
    map.Set(int64_t{3}, int64_t{32});
    EXPECT_EQ(map[3], 32);

    // The output receives the value the map holds afterwards: 40 on insertion, and 40 again when
    // 41 is turned down.
    int64_t pre = 0;
    EXPECT_EQ(map.Map(4, 40, pre), true);
    EXPECT_EQ(pre, 40);
    EXPECT_EQ(map.Map(4, 41, pre), false);
    EXPECT_EQ(pre, 40);
    EXPECT_EQ(map[4], 40);

    // The flag allows overwriting: without it a present key keeps its value and the result is
    // false; with it the write counts as true.
    EXPECT_FALSE(map.Map(int64_t{4}, int64_t{42}, false));
    EXPECT_TRUE(map.Map(int64_t{4}, int64_t{42}, true));
    EXPECT_TRUE(map.Remap(4, int64_t{43}));
    EXPECT_FALSE(map.Remap(5, int64_t{1}));
    EXPECT_FALSE(map.ContainsKey(5));

    int64_t old = -1;
    EXPECT_FALSE(map.Pop(9, old));
    EXPECT_EQ(old, 0);
    EXPECT_TRUE(map.Pop(4, old));
    EXPECT_EQ(old, 43);
    EXPECT_FALSE(map.ContainsKey(4));
    EXPECT_TRUE(map.ContainsValue(32));
    EXPECT_TRUE(map.Contains({3, 1}));  // no value comparator: the key decides
}

TEST(HashMap, ValueComparatorSuppressesEqualWrites) {
    LongMap plain;
    LongMap compared;
    // With a comparator, writing an equal value is no change: the result is false and the version
    // stays, while the plain map counts the same write.
    compared.SetValueComparator(&Comparator<int64_t>::Default());
    for (LongMap* map : {&plain, &compared}) map->Set(int64_t{1}, int64_t{5});
    const int32_t plainVersion = plain.Version();
    const int32_t comparedVersion = compared.Version();
    EXPECT_TRUE(plain.OverMap(int64_t{1}, int64_t{5}));
    EXPECT_EQ(plain.Version(), plainVersion + 1);
    EXPECT_FALSE(compared.OverMap(int64_t{1}, int64_t{5}));
    EXPECT_EQ(compared.Version(), comparedVersion);
    // With the comparator set, a pair matches only if its value matches too, so {1, 6} is neither
    // found nor removed.
    EXPECT_FALSE(compared.Contains({1, 6}));
    EXPECT_FALSE(compared.Remove(std::pair<int64_t, int64_t>{1, 6}));
    EXPECT_TRUE(compared.Remove(std::pair<int64_t, int64_t>{1, 5}));
}

TEST(HashMap, ProbingAfterRemovals) {
    {  // Three keys on one chain: remove the first two, insert the third again.
        LongMap map;
        map.SetKeyComparator(&kBlockHash);
        const int64_t a = 0x500, b = 0x501, c = 0x502;
        for (int64_t k : {a, b, c}) EXPECT_TRUE(map.Map(k, k));
        EXPECT_TRUE(map.Unmap(a));
        EXPECT_TRUE(map.Unmap(b));
        // The probe has to walk over both removed buckets and find c before it may insert; taking
        // the first free bucket at once would store c twice.
        EXPECT_FALSE(map.Map(c, int64_t{9}));
        EXPECT_EQ(map.Count(), 1);
        EXPECT_EQ(map[c], c);
        ExpectConsistent(map);
    }
    {  // X lies past A; Y reuses A's bucket and is removed again; X stays found.
        LongMap map;
        map.SetKeyComparator(&kBlockHash);
        const int64_t a = 0x700, x = 0x701, y = 0x702;
        map.Set(a, int64_t{1});
        map.Set(x, int64_t{2});
        const int32_t aBucket = IndexOf(map, a);
        EXPECT_TRUE(map.Unmap(a));
        map.Set(y, int64_t{3});
        EXPECT_EQ(IndexOf(map, y), aBucket);
        EXPECT_TRUE(map.Unmap(y));
        EXPECT_EQ(map[x], 2);
        EXPECT_EQ(map.BucketAt(aBucket).DirtyHash, INT32_MIN);  // removed: the mark only
    }
    {  // A bucket nothing probed past becomes never used again.
        LongMap map;
        map.Set(int64_t{5}, int64_t{1});
        const int32_t at = IndexOf(map, 5);
        map.Unmap(5);
        EXPECT_EQ(map.BucketAt(at).DirtyHash, 0);
    }
}

TEST(HashMap, TableWithoutNeverUsedBucketsTakesTheFirstRemovedOne) {
    // Five buckets, load factor 1: keys 5..25 share home bucket 0.
    LongMap map(HashMapParams(3, 1.0f, true, 101));
    ASSERT_EQ(map.BucketCount(), 5);
    ASSERT_EQ(map.LoadLimit(), 5);
    for (int64_t k : {5, 10, 15, 20, 25}) ASSERT_TRUE(map.Map(k, k));
    int32_t marked = -1;
    for (int32_t i = 0; i < 5 && marked < 0; ++i) {
        // Key 5 sits in the shared home bucket, and the keys after it probe past and mark it, so a
        // negative DirtyHash must exist.
        if (map.BucketAt(i).DirtyHash < 0) marked = i;
    }
    ASSERT_GE(marked, 0);
    // Removing the entry under a mark frees the bucket but leaves it used, so no probe can end at
    // a never-used bucket; the insertion of 30 must stop by itself and fall back on this one.
    EXPECT_TRUE(map.Unmap(map.BucketAt(marked).Key));
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(map.IsFreeAt(i) && map.BucketAt(i).DirtyHash == 0) << "never used: " << i;
    }
    EXPECT_TRUE(map.Map(int64_t{30}, int64_t{30}));
    EXPECT_EQ(IndexOf(map, 30), marked);
    EXPECT_EQ(map.Count(), 5);
    EXPECT_FALSE(map.Map(int64_t{35}, int64_t{35}));  // fixed and full
    ExpectConsistent(map);
}

TEST(HashMap, ZeroHashKeysAreToldApartFromFreeBuckets) {
    LongMap map;
    // Both words are 1 and cancel out. The resulting hash 0 is also the DirtyHash of a never-used
    // bucket, so the hash alone cannot say whether the bucket is taken.
    const int64_t zeroHash = (int64_t{1} << 32) | 1;  // low ^ high == 0
    ASSERT_EQ(Comparator<int64_t>::Default().GetHashCode(zeroHash), 0);
    map.Set(zeroHash, int64_t{7});
    EXPECT_EQ(map[zeroHash], 7);
    // Forty entries pass the limits 12 and 34, so the zero-hash key is carried through two
    // rebuilds.
    for (int64_t k = 1; k < 40; ++k) map.Set(k, k);  // grows twice
    EXPECT_EQ(map[zeroHash], 7);
    ExpectConsistent(map);
    int32_t seen = 0;
    for (auto [k, v] : map) seen += k == zeroHash ? 1 : 0;
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(map.Unmap(zeroHash));
    EXPECT_FALSE(map.ContainsKey(zeroHash));
    ExpectConsistent(map);

    HashMap<std::string, int> texts;
    texts.Set("", 1);  // the empty text is a key like any other
    texts.Set("a", 2);
    EXPECT_EQ(texts[""], 1);
    EXPECT_TRUE(texts.Unmap(""));
    EXPECT_FALSE(texts.ContainsKey(""));
    EXPECT_EQ(texts.Count(), 1);
}

TEST(HashMap, CachedLookupValues) {
    LongMap map;
    map.Set(int64_t{3}, int64_t{1});
    const int32_t at = IndexOf(map, 3);
    EXPECT_EQ(map.CachedLookup(), at);
    EXPECT_LT(map.FindBucket(4), 0);
    // A miss caches the complement of the bucket, here -5, so its sign tells it from a found
    // index.
    EXPECT_EQ(map.CachedLookup(), ~4);  // home bucket of 4, never used
    map.Rehash(47);
    EXPECT_EQ(map.CachedLookup(), -1);
    map.Unmap(3);
    EXPECT_FALSE(map.ContainsKey(3));  // the cached index no longer matches
}

TEST(HashMap, UnionCountsAddedAndReplaced) {
    LongMap map;
    LongMap empty;
    map.Set(int64_t{1}, int64_t{10});
    EXPECT_EQ(map.Union(map, true), 0);
    EXPECT_EQ(map.Union(empty, true), 0);

    LongMap other;
    other.Set(int64_t{1}, int64_t{11});
    other.Set(int64_t{2}, int64_t{20});
    EXPECT_EQ(map.Union(other, false), 1);
    EXPECT_EQ(map[1], 10);
    EXPECT_EQ(map.Union(other, true), 2);  // both values replaced; none compared
    EXPECT_EQ(map[1], 11);

    LongMap big;
    for (int64_t k = 100; k < 130; ++k) big.Set(k, k);
    // Two entries plus thirty make 32, more than the limit of 12 that comes with 17 buckets.
    EXPECT_EQ(map.Union(big, false), 30);  // grows before placing past the limit
    EXPECT_EQ(map.Count(), 32);
    EXPECT_GE(map.LoadLimit(), 32);
    ExpectConsistent(map);
}

TEST(HashMap, MapAll) {
    LongMap map;
    const std::vector<int64_t> keys = {1, 2, 3};
    const std::vector<int64_t> values = {10};
    // Keys beyond the end of the values get the default value 0.
    EXPECT_EQ(map.MapAll(keys, values), 3);
    EXPECT_EQ(map[1], 10);
    EXPECT_EQ(map[3], 0);
    EXPECT_TRUE(map.ContainsKey(3));
    EXPECT_EQ(map.MapAll(keys), 0);

    LongMap fixed(HashMapParams(3, 0.72f, true, 101));
    const std::vector<int64_t> many = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A fixed map that cannot take the whole batch takes none of it, instead of filling up to its
    // limit.
    EXPECT_EQ(fixed.MapAll(many, many), 0);
    EXPECT_EQ(fixed.Count(), 0);
}

TEST(HashMap, CapacityOperations) {
    LongMap map;
    for (int64_t k = 1; k <= 100; ++k) map.Set(k, k);
    for (int64_t k = 1; k <= 100; ++k) map.Unmap(k);
    EXPECT_GT(map.BucketCount(), 17);
    const int32_t version = map.Version();
    map.TrimExcess();
    EXPECT_EQ(map.BucketCount(), 17);
    EXPECT_EQ(map.LoadLimit(), 12);
    EXPECT_EQ(map.Version(), version);
    EXPECT_TRUE(map.Map(int64_t{5}, int64_t{5}));

    for (int64_t k = 1; k <= 30; ++k) map.Set(k, k);
    map.TrimExcess();  // the smallest size that holds them
    // Size 37 would allow 37 * 0.72 = 27 entries, too few for 30, so 47 is needed.
    EXPECT_EQ(map.BucketCount(), 47);
    ExpectConsistent(map);

    EXPECT_TRUE(map.EnsureCapacity(500));
    EXPECT_GE(map.LoadLimit(), 500);
    ExpectConsistent(map);

    LongMap fixed(HashMapParams(10, 0.72f, true, 101));
    // 17 fixed buckets hold 12 entries, so 13 is beyond reach while 12 needs no growth.
    EXPECT_FALSE(fixed.EnsureCapacity(13));
    EXPECT_TRUE(fixed.EnsureCapacity(12));
    EXPECT_EQ(fixed.BucketCount(), 17);
    fixed.Rehash(47);  // refused: a fixed map keeps its size
    EXPECT_EQ(fixed.BucketCount(), 17);
}

TEST(HashMap, ClearKeepsTheArray) {
    LongMap map;
    EXPECT_FALSE(map.Clear());
    const int32_t version = map.Version();
    map.Set(int64_t{1}, int64_t{1});
    EXPECT_TRUE(map.ClearNoAlloc());
    // One step for Set and one for the clear; the Clear on the empty map came before the version
    // was read.
    EXPECT_EQ(map.Version(), version + 2);
    EXPECT_EQ(map.Count(), 0);
    // Marks are wiped together with the entries, so old chains do not lengthen later probes.
    for (int32_t i = 0; i < map.BucketCount(); ++i) EXPECT_EQ(map.BucketAt(i).DirtyHash, 0);
    EXPECT_FALSE(map.ContainsKey(1));
}

TEST(HashMap, KeyComparatorChanges) {
    LongMap map;
    map.SetKeyComparator(&kBlockHash);
    map.Set(int64_t{1}, int64_t{1});
    // Setting the comparator already in use changes no hash and is accepted. A null pointer is a
    // change here, since it would replace kBlockHash, and stored entries would sit in buckets
    // their new hash does not lead to.
    EXPECT_NO_THROW(map.SetKeyComparator(&kBlockHash));
    EXPECT_THROW(map.SetKeyComparator(nullptr), base::InvalidOperationException);
    try {
        map.SetKeyComparator(&Comparator<int64_t>::Default());
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "Changing the key comparator of a non-empty HashMap will result in undefined "
                     "behavior.");
    }
    EXPECT_EQ(map[1], 1);
    map.Clear();
    EXPECT_NO_THROW(map.SetKeyComparator(nullptr));
}

TEST(HashMap, CopiesAndMovesOwnTheirEntries) {
    HashMap<std::string, std::string> original;
    for (int i = 0; i < 40; ++i) original.Set("key" + std::to_string(i), std::string(30, 'v'));
    original.Unmap("key3");
    HashMap<std::string, std::string> copy = original;
    original.Set("key0", std::string("changed"));
    EXPECT_EQ(copy["key0"], std::string(30, 'v'));
    EXPECT_FALSE(copy.ContainsKey("key3"));
    EXPECT_EQ(copy.Count(), 39);
    ExpectConsistent(copy);

    HashMap<std::string, std::string> moved = std::move(copy);
    EXPECT_EQ(moved.Count(), 39);
    EXPECT_EQ(copy.Count(), 0);  // NOLINT: a moved-from map is empty and usable
    copy.Set("again", "x");
    EXPECT_EQ(copy["again"], "x");
    copy = moved;
    EXPECT_EQ(copy.Count(), 39);
    ExpectConsistent(copy);
}

// Many mixed operations against a reference, under hashes that collide a lot,
// so that chains, marks, tombstones and rebuilds are all exercised.
template <class Map, class MakeKey>
void RunAgainstReference(Map& map, MakeKey makeKey, uint32_t seed) {
    using Key = std::decay_t<decltype(makeKey(0))>;
    std::unordered_map<Key, int64_t> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < 20000; ++step) {
        // Keys run from 1 to 600, so the integer maps never see 0, which they would refuse while
        // the reference accepts it.
        const Key key = makeKey(static_cast<int>(random() % 600) + 1);
        const int64_t value = static_cast<int64_t>(random() % 1000);
        switch (random() % 6) {
            case 0:
            case 1: {
                const bool inserted = map.Map(key, value);
                // Compared before emplace, which would add the key to the reference and spoil the
                // expected result.
                EXPECT_EQ(inserted, !reference.count(key));
                reference.emplace(key, value);
                break;
            }
            case 2:
                map.Set(key, value);
                reference[key] = value;
                break;
            case 3: EXPECT_EQ(map.Unmap(key), reference.erase(key) == 1); break;
            case 4: {
                const auto it = reference.find(key);
                EXPECT_EQ(map[key], it == reference.end() ? 0 : it->second);
                break;
            }
            default:
                if (random() % 500 == 0) map.TrimExcess();
                break;
        }
        ASSERT_EQ(map.Count(), static_cast<int32_t>(reference.size()));
    }
    ExpectConsistent(map);
    for (const auto& [k, v] : reference) EXPECT_EQ(map[k], v);
}

TEST(HashMap, AgreesWithAReferenceMap) {
    LongMap colliding;
    colliding.SetKeyComparator(&kBlockHash);
    RunAgainstReference(
        colliding, [](int k) { return int64_t{k} * 37; }, 1);
    LongMap plain;
    RunAgainstReference(
        plain, [](int k) { return int64_t{k} << 20; }, 2);
    // Every fiftieth number gives the same empty text, so 12 of the 600 numbers share one key.
    HashMap<std::string, int64_t> texts;
    RunAgainstReference(
        texts, [](int k) { return k % 50 == 0 ? std::string() : "key" + std::to_string(k); }, 3);
}

}  // namespace
}  // namespace Quellix::Ostrel
