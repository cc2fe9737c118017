/*
 * Checks a map from byte keys to typed values that iterates in insertion order. Adding refuses a
 * key that is already there, while setting replaces the value in place or appends a new key.
 * Tables of different sizes are filled, copied, moved and cleared, so the order and ownership
 * rules are seen to hold for small and larger tables alike.
 */
#include <gtest/gtest.h>

#include "protocol/serialization/ParameterTable.h"

namespace {

using namespace DWebSockets::Serialization;

std::vector<std::uint8_t> Keys(const ParameterTable& table) {
    std::vector<std::uint8_t> keys;
    for (const auto& entry : table) keys.push_back(entry.key);
    return keys;
}

TEST(ParameterTableTest, KeysKeepInsertionOrderInlineAndBeyond) {
    ParameterTable table;
    // Eight keys in no numeric order, including the extremes 0 and 255. Looking at the last key
    // after each step shows that growth does not reorder earlier entries.
    const std::vector<std::uint8_t> order = {9, 1, 5, 3, 6, 4, 255, 0};
    for (const std::uint8_t key : order) {
        table.Add(key, std::int32_t{key});
        EXPECT_EQ(Keys(table).back(), key);
    }
    EXPECT_EQ(Keys(table), order);
    for (const std::uint8_t key : order) EXPECT_EQ(table.At(key), TypedValue(std::int32_t{key}));
    // Replacing keeps the position; a new key goes last.
    table.Set(5, "five");
    table.Set(7, true);
    EXPECT_EQ(Keys(table), (std::vector<std::uint8_t>{9, 1, 5, 3, 6, 4, 255, 0, 7}));
    EXPECT_EQ(table.At(5), TypedValue("five"));
}

TEST(ParameterTableTest, DuplicateAndMissingKeysFail) {
    ParameterTable table = {{1, true}, {2, false}, {3, true}, {4, false}, {5, true}};
    // The keys sit first, fourth and last, so the duplicate search has to reach the whole table.
    for (const std::uint8_t key : {1, 4, 5}) {
        EXPECT_THROW(table.Add(key, true), base::DuplicateKeyException) << int(key);
    }
    try {
        table.Add(2, true);
    } catch (const base::DuplicateKeyException& e) {
        EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: 2");
    }
    // A missing key is a null pointer from the one lookup and an exception from the other.
    EXPECT_EQ(table.Find(6), nullptr);
    EXPECT_THROW(table.At(6), base::KeyNotFoundException);
    EXPECT_TRUE(table.ContainsKey(5));
}

TEST(ParameterTableTest, CopiesAreIndependentAndAMovedFromTableIsEmpty) {
    for (const std::size_t count : {std::size_t{2}, std::size_t{6}}) {
        ParameterTable table;
        for (std::size_t i = 0; i < count; ++i) table.Add(static_cast<std::uint8_t>(i), "x");
        ParameterTable copy = table;
        copy.Set(0, "changed");
        EXPECT_EQ(table.At(0), TypedValue("x"));
        ParameterTable moved = std::move(table);
        EXPECT_EQ(moved.Count(), count);
        EXPECT_TRUE(table.Empty());  // NOLINT(bugprone-use-after-move): the table stays usable
        // Key 0 was in the table before the move. Adding it again would throw if any trace of the
        // old keys were left.
        table.Add(0, true);
        EXPECT_EQ(Keys(table), (std::vector<std::uint8_t>{0}));
        moved.Clear();
        EXPECT_TRUE(moved.Empty());
    }
}

}  // namespace
