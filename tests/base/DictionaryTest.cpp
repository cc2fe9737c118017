/*
 * Checks the dictionary's order, error texts and reaction to changes during enumeration. The order
 * under test is that of an entry array: new keys are appended unless a removed entry left a free
 * slot, and the slot freed last is filled first. KeysOf turns a map into its key sequence and
 * MessageOf captures an exception's text, so that expectations can be written as plain values.
 * CheckAgainstModel replays random operations on a simple slot vector and compares after every
 * step. CollidingHash runs through the same checks as ordinary hashes, because order must not
 * depend on hashing.
 */
#include "base/Dictionary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using IntMap = base::Dictionary<int, std::string>;

// Reads the map through its own iterators, so comparing the result checks the enumeration order as
// well as which keys are present.
template <typename Map>
std::vector<typename Map::key_type> KeysOf(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// The message of the base exception `body` throws; fails the test if it throws none.
template <typename Exception, typename Body>
std::string MessageOf(Body&& body) {
    // Only Exception and types derived from it are caught; an exception of another type leaves the
    // helper and fails the calling test.
    try {
        body();
    } catch (const Exception& e) {
        return e.what();
    }
    // ADD_FAILURE records the failure but does not return, so a string must still be handed back
    // to the caller.
    ADD_FAILURE() << "no exception";
    return {};
}

// Every key lands in one bucket: chains get long and removal unlinks from their middle.
struct CollidingHash {
    // With equal hashes, only key equality can tell entries apart.
    std::size_t operator()(int) const { return 42; }
};

TEST(Dictionary, EnumeratesInInsertionOrderAndReusesFreedSlotsMostRecentFirst) {
    IntMap map;
    // The keys take slots 0 to 4 in this order, neither sorted nor grouped by hash.
    for (int key : {50, 10, 40, 20, 30}) map.Add(key, std::to_string(key));
    EXPECT_EQ(KeysOf(map), (std::vector<int>{50, 10, 40, 20, 30}));

    EXPECT_TRUE(map.Remove(10));  // slot 1
    EXPECT_TRUE(map.Remove(20));  // slot 3, freed last
    EXPECT_FALSE(map.Remove(20));
    EXPECT_EQ(KeysOf(map), (std::vector<int>{50, 40, 30}));
    map.Add(1, "a");  // takes slot 3
    map.Add(2, "b");  // takes slot 1
    map.Add(3, "c");  // appended
    // Key 1 was added before 2 but comes after it, since position follows the slot: 2 sits in slot
    // 1 and 1 in slot 3.
    EXPECT_EQ(KeysOf(map), (std::vector<int>{50, 2, 40, 1, 30, 3}));
    EXPECT_EQ(map.Count(), 6u);

    // Replacing a value keeps its place; Clear forgets the free list and order.
    map.Set(50, "fifty");
    // Frees slot 2, so that Clear has a free list to forget.
    map.Remove(40);
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    map.Add(7, "x");
    map.Add(8, "y");
    EXPECT_EQ(KeysOf(map), (std::vector<int>{7, 8}));
}

TEST(Dictionary, OrderDoesNotDependOnHashOrGrowth) {
    // Both maps get the same operations in the same order and differ only in hash and constructor
    // argument, so their key sequences must agree.
    base::Dictionary<int, int, CollidingHash> colliding;
    base::Dictionary<int, int> plain(1);
    for (int i = 0; i < 100; ++i) {
        colliding.Add(i, i);
        plain.Add(i, i);
    }
    for (int i = 0; i < 100; i += 3) {
        colliding.Remove(i);
        plain.Remove(i);
    }
    // Removing 0, 3, ..., 99 freed 34 slots. These 40 additions fill them from slot 99 down to
    // slot 0, and the last six are appended.
    for (int i = 1000; i < 1040; ++i) {
        colliding.Add(i, i);
        plain.Add(i, i);
    }
    EXPECT_EQ(KeysOf(colliding), KeysOf(plain));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(colliding.ContainsKey(i), i % 3 != 0) << i;
}

// Checks the dictionary against a direct model of the runtime's entry array
// and free list, over random operations with both a good and a colliding hash.
template <typename Hash>
void CheckAgainstModel(unsigned seed) {
    base::Dictionary<int, int, Hash> map;
    // The index of a slot is its rank in the enumeration. A removed entry becomes nullopt instead
    // of being erased, so the entries behind it keep their indices.
    std::vector<std::optional<std::pair<int, int>>> slots;
    std::vector<std::size_t> freeSlots;  // top is the most recently freed
    std::mt19937 random(seed);
    // A linear search keeps the model independent of the hash and the bucket chains it is meant to
    // check.
    const auto find = [&](int key) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] && slots[i]->first == key) return i;
        }
        return std::nullopt;
    };
    for (int step = 0; step < 3000; ++step) {
        // Only 64 keys over 3000 steps make duplicates, successful removals and slot reuse
        // frequent.
        const int key = static_cast<int>(random() % 64);
        const int op = static_cast<int>(random() % 10);
        // Values 0 to 4 add and 5 to 8 remove; 9 clears, but only on steps divisible by 7, so the
        // map has time to fill between clears.
        if (op < 5) {
            const bool added = map.TryAdd(key, step);
            // The model has not been changed yet, so find tells whether the key was present before
            // TryAdd. The step number serves as the value, which makes each stored value distinct.
            EXPECT_EQ(added, !find(key).has_value());
            if (added) {
                if (!freeSlots.empty()) {
                    slots[freeSlots.back()].emplace(key, step);
                    freeSlots.pop_back();
                } else {
                    slots.emplace_back(std::in_place, key, step);
                }
            }
        } else if (op < 9) {
            int removed = -1;
            const bool wasThere = map.Remove(key, removed);
            const auto index = find(key);
            // ASSERT_EQ returns from this function on a mismatch, so the run stops before the
            // model and the map drift further apart.
            ASSERT_EQ(wasThere, index.has_value());
            if (index) {
                EXPECT_EQ(removed, slots[*index]->second);
                slots[*index].reset();
                freeSlots.push_back(*index);
            }
        } else if (step % 7 == 0) {
            map.Clear();
            // The slots go as well as the free list, so the next addition starts at index 0 in the
            // model too.
            slots.clear();
            freeSlots.clear();
        }
        // Skipping the empty slots leaves the live entries in index order, which is the order the
        // map must enumerate.
        std::vector<std::pair<int, int>> expected;
        for (const auto& slot : slots) {
            if (slot) expected.push_back(*slot);
        }
        std::vector<std::pair<int, int>> actual;
        for (const auto& [k, v] : map) actual.emplace_back(k, v);
        ASSERT_EQ(actual, expected) << "step " << step;
        ASSERT_EQ(map.Count(), expected.size());
    }
}

TEST(Dictionary, MatchesTheRuntimesEntryArrayModel) {
    CheckAgainstModel<std::hash<int>>(1);
    CheckAgainstModel<CollidingHash>(2);
}

TEST(Dictionary, AddTryAddAndSet) {
    IntMap map;
    map.Add(1, "one");
    EXPECT_FALSE(map.TryAdd(1, "uno"));
    // The failed TryAdd left the stored value alone.
    EXPECT_EQ(map[1], "one");
    EXPECT_TRUE(map.TryAdd(2, "two"));
    map.Set(1, "uno");
    // Set inserts a missing key at the end, whereas for key 1 above it replaced the value in
    // place.
    map.Set(3, "three");
    EXPECT_EQ(map.At(1), "uno");
    EXPECT_EQ(KeysOf(map), (std::vector<int>{1, 2, 3}));
    map[2] = "deux";  // assigning through the reference of an existing key
    EXPECT_EQ(map.At(2), "deux");

    EXPECT_EQ(MessageOf<base::ArgumentException>([&] { map.Add(3, "again"); }),
              "An item with the same key has already been added. Key: 3");
    // The rejected Add must not have overwritten the value.
    EXPECT_EQ(map.At(3), "three");
}

TEST(Dictionary, MissingKeysThrowWithTheKeyText) {
    // The underlying type is a byte, yet the message must show the number 4 and not the character
    // with that code.
    enum class Slot : std::uint8_t { Head = 4 };
    const base::Dictionary<std::string, int> byName{{"a", 1}};
    const base::Dictionary<Slot, int> bySlot;
    const base::Dictionary<bool, int> byFlag;
    EXPECT_EQ(MessageOf<base::KeyNotFoundException>([&] { (void)byName["missing"]; }),
              "The given key 'missing' was not present in the dictionary.");
    EXPECT_EQ(MessageOf<base::KeyNotFoundException>([&] { (void)bySlot.At(Slot::Head); }),
              "The given key '4' was not present in the dictionary.");
    EXPECT_EQ(MessageOf<base::KeyNotFoundException>([&] { (void)byFlag.At(true); }),
              "The given key 'True' was not present in the dictionary.");
    // Reading never inserts.
    base::Dictionary<std::string, int> mutableMap;
    // Unlike std::map, the non-const operator[] throws for a missing key instead of inserting a
    // default value, so the assignment never happens.
    EXPECT_THROW(mutableMap["x"] = 1, base::KeyNotFoundException);
    EXPECT_EQ(mutableMap.Count(), 0u);
}

}  // namespace

namespace game {
enum class Colour { Red = 1, Blue = 2 };
// Declared after the dictionary's header, so templates there can find it only by
// argument-dependent lookup; it has to stay in the namespace of Colour.
std::string ToDisplayString(Colour c) { return c == Colour::Red ? "Red" : "Blue"; }
// Has no ToDisplayString overload, so its key text comes from the ToString member. The defaulted
// comparison provides the key equality.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
    std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};
struct CellHash {
    // Different cells may share a hash: (0, 31) and (1, 0) both hash the int 31, and operator==
    // then separates them.
    std::size_t operator()(const Cell& c) const { return std::hash<int>()(c.x * 31 + c.y); }
};
}  // namespace game

namespace {

TEST(Dictionary, KeyTextsComeFromOverloadsOrToString) {
    base::Dictionary<game::Colour, int> colours{{game::Colour::Red, 1}};
    // A duplicate key is caught here as DuplicateKeyException and in AddTryAddAndSet as
    // ArgumentException, so handlers for either type must match what Add throws.
    EXPECT_EQ(MessageOf<base::DuplicateKeyException>([&] { colours.Add(game::Colour::Red, 2); }),
              "An item with the same key has already been added. Key: Red");
    base::Dictionary<game::Cell, int, game::CellHash> cells;
    cells.Add({1, 2}, 3);
    EXPECT_EQ(MessageOf<base::KeyNotFoundException>([&] {
                  (void)cells.At({2, 1});
              }),
              "The given key '(2, 1)' was not present in the dictionary.");
}

TEST(Dictionary, LookupsAndRemovalWithValue) {
    IntMap map{{1, "one"}, {2, "two"}};
    std::string value = "untouched";
    EXPECT_FALSE(map.TryGetValue(3, value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(map.TryGetValue(2, value));
    EXPECT_EQ(value, "two");
    EXPECT_TRUE(map.ContainsKey(1));
    EXPECT_FALSE(map.ContainsKey(3));
    EXPECT_TRUE(map.ContainsValue("one"));
    EXPECT_FALSE(map.ContainsValue("three"));
    // Find returns a pointer to the stored value, or null for a missing key. The write through it
    // shows up below, when Remove hands back "uno".
    ASSERT_NE(map.Find(1), nullptr);
    *map.Find(1) = "uno";
    EXPECT_EQ(map.Find(4), nullptr);

    std::string removed;
    EXPECT_FALSE(map.Remove(3, removed));
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(map.Remove(1, removed));
    EXPECT_EQ(removed, "uno");
    EXPECT_FALSE(map.ContainsValue("uno"));

    const IntMap empty;
    EXPECT_FALSE(empty.ContainsKey(0));
    EXPECT_EQ(empty.begin(), empty.end());
    // A key repeated in the initializer list throws; neither value silently wins.
    EXPECT_THROW(IntMap({{1, "a"}, {1, "b"}}), base::DuplicateKeyException);
}

TEST(Dictionary, KeysAndValuesAreLiveViewsInOrder) {
    IntMap map{{3, "c"}, {1, "a"}, {2, "b"}};
    // Taken before the changes below and still used after them. Key 9 then fills the slot freed by
    // 1, which gives 3, 9, 2.
    const auto keys = map.Keys();
    map.Remove(1);
    map.Add(9, "z");
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{3, 9, 2}));
    EXPECT_EQ(keys.Count(), 3u);
    for (std::string& value : map.Values()) value += "!";
    const IntMap& constMap = map;
    // begin and end come from two separate Values() calls, so iterators of different view objects
    // must be comparable.
    std::vector<std::string> values(constMap.Values().begin(), constMap.Values().end());
    EXPECT_EQ(values, (std::vector<std::string>{"c!", "z!", "b!"}));
}

TEST(Dictionary, ChangesDuringEnumerationStopTheEnumerator) {
    const auto expectModified = [](auto&& body) {
        EXPECT_EQ(MessageOf<base::InvalidOperationException>(body),
                  "Collection was modified; enumeration operation may not execute.");
    };
    IntMap map{{1, "a"}, {2, "b"}, {3, "c"}};
    // Adding at the first entry makes the step to the next one throw.
    expectModified([&] {
        for (const auto& entry : map) {
            if (entry.first == 1) map.Add(4, "d");
        }
    });
    // Removing the current entry is a change as well: key 1 goes, then the loop stops, leaving 2,
    // 3, 4.
    expectModified([&] {
        for (const auto& entry : map) map.Remove(entry.first);
    });
    // A change after the last element still fails the final step.
    expectModified([&] {
        // Key 4 is the last entry here. Set on an existing key counts as a change, although it
        // moves nothing.
        for (const auto& entry : map) {
            if (entry.first == 4) map.Set(4, "e");
        }
    });
    // The key view's iterators make the same check as those of the map.
    expectModified([&] {
        for (int key : map.Keys()) {
            if (key == 3) map.Clear();
        }
    });
    // Reading a stale iterator also fails, before touching freed storage.
    map = IntMap{{1, "a"}};
    auto it = map.begin();
    map.Add(2, "b");
    expectModified([&] { (void)it->second; });

    // Writing values through the enumerator, or failed changes, are no changes.
    for (auto& [key, value] : map) {
        // A write through the reference bypasses Set, so the loop goes on to key 2.
        value += "?";
        EXPECT_FALSE(map.TryAdd(key, "dup"));
        EXPECT_FALSE(map.Remove(100));
    }
    EXPECT_EQ(map.At(2), "b?");
}

TEST(Dictionary, CustomHashAndEquality) {
    // Keys that compare equal must hash alike, so the hash lowers the case just as the comparison
    // does. If only one of them did, "HELLO" could be sought in the wrong bucket.
    struct CaseInsensitiveHash {
        std::size_t operator()(const std::string& s) const {
            std::string lower;
            // The cast matters because std::tolower is undefined for negative values other than
            // EOF, which a plain char may hold.
            for (char c : s) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            return std::hash<std::string>()(lower);
        }
    };
    struct CaseInsensitiveEqual {
        bool operator()(const std::string& a, const std::string& b) const {
            // Equal sizes also keep the index into b within range.
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
                    return false;
                }
            }
            return true;
        }
    };
    base::Dictionary<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> map;
    map.Add("Hello", 1);
    EXPECT_TRUE(map.ContainsKey("HELLO"));
    EXPECT_FALSE(map.TryAdd("hello", 2));
    map.Set("hELLO", 3);
    EXPECT_EQ(map.Count(), 1u);
    EXPECT_EQ(map.begin()->first, "Hello");  // the first spelling stays
    EXPECT_EQ(map.At("hello"), 3);
}

TEST(Dictionary, CopiesAndMovesKeepTheOrderAndFreeSlots) {
    IntMap map{{1, "a"}, {2, "b"}, {3, "c"}};
    map.Remove(2);
    IntMap copy = map;
    copy.Add(4, "d");  // reuses the freed slot, as the original would
    EXPECT_EQ(KeysOf(copy), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(KeysOf(map), (std::vector<int>{1, 3}));

    // Taken before the move, which counts as a change to the source: advancing the iterator later
    // must throw.
    auto it = map.begin();
    IntMap moved = std::move(map);
    EXPECT_EQ(KeysOf(moved), (std::vector<int>{1, 3}));
    EXPECT_EQ(map.Count(), 0u);  // NOLINT: the moved-from dictionary is empty and usable
    EXPECT_THROW(++it, base::InvalidOperationException);
    map.Add(5, "e");
    EXPECT_EQ(KeysOf(map), std::vector<int>{5});

    // Assignment replaces the whole content, so key 4 disappears from the copy.
    copy = moved;
    EXPECT_EQ(KeysOf(copy), (std::vector<int>{1, 3}));
}

TEST(Dictionary, MoveOnlyValuesAndLargeCounts) {
    // unique_ptr cannot be copied, so adding and removing with a result have to move the value.
    base::Dictionary<int, std::unique_ptr<int>> owners;
    for (int i = 0; i < 10000; ++i) owners.Add(i, std::make_unique<int>(i));
    for (int i = 0; i < 10000; i += 2) owners.Remove(i);
    std::unique_ptr<int> taken;
    EXPECT_TRUE(owners.Remove(9999, taken));
    EXPECT_EQ(*taken, 9999);
    EXPECT_EQ(owners.Count(), 4999u);
    long long sum = 0;
    for (const auto& [key, value] : owners) sum += *value;
    // The first 5000 odd numbers sum to 5000 squared, 25000000; without 9999 that leaves 24990001.
    EXPECT_EQ(sum, 5000LL * 5000 - 9999);  // the odd numbers below 10000, less 9999
}

}  // namespace
