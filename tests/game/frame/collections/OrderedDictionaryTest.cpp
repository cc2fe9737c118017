/*
 * These tests pin down a dictionary that also reads by position. Entries stay in the order they
 * were added, and setting a key changes its value in place. Adding and setting are kept apart: one
 * refuses a present key, the other an absent one, and a refused call leaves the content as it was.
 * Each test starts from A, B and C, filled in by the fixture.
 */
#include "game/frame/collections/OrderedDictionary.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using DravEngine::Collections::OrderedDictionary;

// Copies the entries through the iterators, so a comparison checks order and values in one go.
std::vector<std::pair<std::string, int>> Entries(const OrderedDictionary<std::string, int>& d) {
    return {d.begin(), d.end()};
}

class OrderedDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dict.Add("A", 1);
        dict.Add("B", 2);
        dict.Add("C", 3);
    }
    OrderedDictionary<std::string, int> dict;
};

TEST_F(OrderedDictionaryTest, ReadsByPositionInInsertionOrder) {
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(dict.GetAt(0), (std::pair<std::string, int>("A", 1)));
    EXPECT_EQ(dict.GetAt(2), (std::pair<std::string, int>("C", 3)));
    EXPECT_EQ(Entries(dict), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST_F(OrderedDictionaryTest, SettingAKeyKeepsItsPosition) {
    dict.Set("B", 20);
    EXPECT_EQ(dict.GetAt(1).second, 20);
    EXPECT_EQ(Entries(dict), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 20}, {"C", 3}}));
}

TEST_F(OrderedDictionaryTest, FailuresChangeNothing) {
    try {
        dict.GetAt(-1);
        FAIL() << "no error";
    } catch (const base::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "index");
    }
    // Position 3 is one past the last entry and fails as a key not found, while the negative
    // position above is an argument out of range. Callers that catch one do not catch the other.
    EXPECT_THROW(dict.GetAt(3), base::KeyNotFoundException);
    EXPECT_THROW(dict.Set("D", 4), base::KeyNotFoundException);
    EXPECT_THROW(dict.Add("A", 9), base::DuplicateKeyException);
    EXPECT_EQ(dict.Count(), 3);
    EXPECT_EQ(Entries(dict), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}}));
}

TEST_F(OrderedDictionaryTest, AMovedDictionaryKeepsItsIndex) {
    OrderedDictionary<std::string, int> moved = std::move(dict);
    // Setting C needs its old position to be known after the move, and adding D must append behind
    // it at position 3. A key index lost in the move would fail at the first of these.
    moved.Set("C", 30);
    moved.Add("D", 4);
    EXPECT_EQ(Entries(moved), (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 30}, {"D", 4}}));
}

}  // namespace
