// The request signature: the items in name order, "publicKey" with keys,
// and "hash" last.

#include "framework/networking/HashCalculator.h"

#include "framework/networking/Service.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Quellix::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Checks the signed item list for a table of items and keys, then checks when a Service signs its
// query and which calculator it uses. Item builds constant query items, and FieldsOf turns a list
// into plain name and value pairs so that order, values and hash are compared in one step. The two
// tests are linked by a digest: the service signs the same two items as the table's first case and
// has to reach the same hash. Each test launches a headless engine before it makes its assets.
QueryItem Item(std::string name, std::string value) {
    return QueryItem{std::move(name), StringReference(std::move(value))};
}

// CurrentValue resolves the reference at the time of the call, so the result is a snapshot that
// later changes to the items do not affect.
Fields FieldsOf(const std::vector<QueryItem>& items) {
    Fields fields;
    for (const QueryItem& item : items) fields.emplace_back(item.Name, item.CurrentValue());
    return fields;
}

TEST(HashCalculatorTest, SignedItemsInNameOrderWithTheHashLast) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    // A reference to a variable that is gone: a none value.
    QueryItem none{"udid", StringReference()};
    // Switched away from its constant and with no variable set, the reference has nothing to read.
    // The table expects such an item to stay in the list with an empty value.
    none.Value.UseConstant = false;
    struct Case {
        const char* name;
        std::vector<QueryItem> items;
        // The name of the item whose value is singled out for the hash. It need not be among the
        // items.
        const char* key;
        std::string publicKey, privateKey;
        Fields expected;
    };
    // Comparing rows shows what enters the hash. One key alone gives the same digest as no keys,
    // so a lone public key is neither listed nor hashed. The last row has the items of the first
    // but names "udid", which is absent, and its digest differs, so the keyed item's value counts
    // beyond its place in the list.
    const std::vector<Case> cases = {
        {"no keys",
         {Item("version", "2.0"), Item("appName", "app")},
         "appName",
         "",
         "",
         {{"appName", "app"}, {"version", "2.0"}, {"hash", "595362d4a028d49aeb3e211575bc3ee1"}}},
        {"both keys: the public one sorted in, the private one hashed only",
         {Item("udid", "u1"), Item("appName", "app")},
         "appName",
         "PUB",
         "PRIV",
         {{"appName", "app"}, {"publicKey", "PUB"}, {"udid", "u1"}, {"hash", "9e7104dce1b78681f80a490860d4e696"}}},
        {"one key alone signs as none",
         {Item("version", "2.0"), Item("appName", "app")},
         "appName",
         "PUB",
         "",
         {{"appName", "app"}, {"version", "2.0"}, {"hash", "595362d4a028d49aeb3e211575bc3ee1"}}},
        {"a none value is an empty field and adds nothing",
         {none, Item("appName", "app")},
         "appName",
         "",
         "",
         {{"appName", "app"}, {"udid", ""}, {"hash", "893aba7f849e8e7e9eba282605c4877b"}}},
        {"equal names keep their order",
         {Item("b", "1"), Item("a", "x"), Item("b", "2")},
         "a",
         "",
         "",
         {{"a", "x"}, {"b", "1"}, {"b", "2"}, {"hash", "6aadb04fa722dffbeb0bb4c48e436812"}}},
        {"letters before case, lower case first",
         {Item("Zeta", "3"), Item("Alpha", "2"), Item("alpha", "1")},
         "alpha",
         "",
         "",
         {{"alpha", "1"}, {"Alpha", "2"}, {"Zeta", "3"}, {"hash", "42284f3438cd11991349951a036eec09"}}},
        {"a missing keyed item counts as empty",
         {Item("version", "2.0"), Item("appName", "app")},
         "udid",
         "",
         "",
         {{"appName", "app"}, {"version", "2.0"}, {"hash", "2e2095ba45f1862e035b31b79d2107d2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new calculator for each case, so no key carries over from the one before.
        const auto calculator = MakeAsset<HashCalculator>();
        calculator->PublicKey = c.publicKey;
        calculator->PrivateKey = c.privateKey;
        // Copied before the call, so that sorting or adding to the caller's list would show in the
        // second check.
        const std::vector<QueryItem> before = c.items;
        EXPECT_EQ(FieldsOf(calculator->GetHashedQueryItems(c.key, c.items)), c.expected);
        EXPECT_EQ(FieldsOf(c.items), FieldsOf(before)) << "the given items stay as they are";
    }
}

TEST(HashCalculatorTest, TheServiceSignsOnlyWithAHashKeyAndThroughItsCalculator) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    const auto service = MakeAsset<Service>();
    service->SetQueryItem("version", "2.0");
    service->SetQueryItem("appName", "old");
    // Setting "appName" again replaces "old" and keeps its place, so the list still has two items.
    service->SetQueryItem("appName", "app");
    EXPECT_EQ(FieldsOf(service->GetQuery().QueryItems), (Fields{{"version", "2.0"}, {"appName", "app"}}))
        << "unsigned: the items in list order; a known name is set in place";

    // The items were added with "version" first, yet the digest equals the one in the table's
    // first case, because they are sorted before hashing. The hash is the last item.
    service->HashKey = "appName";
    EXPECT_EQ(FieldsOf(service->GetQuery().QueryItems).back().second, "595362d4a028d49aeb3e211575bc3ee1")
        << "without a calculator it signs as one without keys";
    const auto android = MakeAsset<HashCalculator>();
    android->PublicKey = "PUB";
    android->PrivateKey = "PRIV";
    service->AndroidHashCalculator = android;
    // In name order the list is appName, publicKey, version and then the hash, so the public key
    // is at index 1.
    EXPECT_EQ(FieldsOf(service->GetQuery().QueryItems)[1], (std::pair<std::string, std::string>{"publicKey", "PUB"}));
    const auto other = MakeAsset<HashCalculator>();
    // The override wins although the Android calculator is still set. Its two items and the hash
    // make 3, where the Android keys would give 4.
    service->OverrideHashCalculator(other);
    EXPECT_EQ(service->GetHashCalculator().get(), other.get());
    EXPECT_EQ(FieldsOf(service->GetQuery().QueryItems).size(), 3u) << "the override has no keys";
}

}  // namespace
}  // namespace Quellix::testing
