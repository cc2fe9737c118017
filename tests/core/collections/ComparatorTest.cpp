/*
 * Pins down how the default comparators decide on none, equality, hash and order for each kind of
 * value, and how Lists::Find converts what it finds. These rules carry over into HashMap, which
 * takes comparators for its keys and values. The Lists tests store mixed types as std::any and
 * read them back as the type of the output argument, which separates answers of false from
 * conversions that raise.
 */
#include "core/collections/Comparator.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/HashMap.h"
#include "core/collections/Lists.h"

namespace Quellix::Ostrel {
namespace {

// Brings its own equality, hash and text form but no ordering, so Compare has to fall back on the
// text. That gives R10 before R9, since the character 1 sorts before 9, although 10 is the larger
// number. A default-built record counts as none; one differing field is enough to make it a value.
struct Record {
    int32_t a = 0;
    int32_t b = 0;
    bool operator==(const Record&) const = default;
    int32_t GetHashCode() const { return a * 31 + b; }
    std::string ToString() const { return "R" + std::to_string(a); }
};

TEST(Comparator, NoneRules) {
    EXPECT_TRUE(Comparator<int64_t>::Default().IsNone(0));
    EXPECT_FALSE(Comparator<int64_t>::Default().IsNone(5));
    EXPECT_FALSE(Comparator<std::string>::Default().IsNone(""));  // only an absent text is none
    EXPECT_TRUE(Comparator<Record>::Default().IsNone(Record{}));
    EXPECT_FALSE(Comparator<Record>::Default().IsNone(Record{0, 1}));
    EXPECT_TRUE(Comparator<std::shared_ptr<int>>::Default().IsNone(nullptr));
    EXPECT_TRUE(Comparator<std::any>::Default().IsNone(std::any()));
    // Only an empty any is none. The zero inside is not looked at, unlike the plain integer 0
    // above.
    EXPECT_FALSE(Comparator<std::any>::Default().IsNone(std::any(0)));
    EXPECT_FALSE(Comparator<bool>::Default().IsNone(true));
}

TEST(Comparator, LooselyTypedValuesCompareByValue) {
    const auto& values = Comparator<std::any>::Default();
    EXPECT_TRUE(values.Equals(std::any(int64_t{3}), std::any(int64_t{3})));
    EXPECT_FALSE(values.Equals(std::any(int64_t{3}), std::any(3.0)));  // another kind
    EXPECT_TRUE(values.Equals(std::any(std::string("a")), std::any(std::string("a"))));
    EXPECT_TRUE(values.Equals(std::any(), std::any()));
    EXPECT_FALSE(values.Equals(std::any(), std::any(false)));
    // The hash is that of the contained text, so equal contents in separate any objects hash
    // alike, as Equals requires.
    EXPECT_EQ(values.GetHashCode(std::any(std::string("a"))), Comparator<std::string>::Default().GetHashCode("a"));
    // An equal overwrite under this value comparator leaves the map's version alone.
    HashMap<std::string, std::any> dims;
    dims.SetValueComparator(&values);
    dims.Set("level", std::any(int64_t{4}));
    const int32_t version = dims.Version();
    // False because nothing changed: the stored 4 equals the new 4 even though they sit in
    // different any objects.
    EXPECT_FALSE(dims.OverMap(std::string("level"), std::any(int64_t{4})));
    EXPECT_EQ(dims.Version(), version);
}

TEST(Comparator, EqualityAndHash) {
    const auto& objects = Comparator<std::shared_ptr<int>>::Default();
    const auto x = std::make_shared<int>(1);
    EXPECT_TRUE(objects.Equals(nullptr, nullptr));
    EXPECT_FALSE(objects.Equals(nullptr, x));
    EXPECT_FALSE(objects.Equals(x, nullptr));
    EXPECT_FALSE(objects.Equals(x, std::make_shared<int>(1)));  // by reference
    EXPECT_TRUE(objects.Equals(x, x));
    EXPECT_EQ(objects.GetHashCode(nullptr), 0);

    // The two 32-bit halves are combined by exclusive or: 1 with 2 gives 3. For -1 both halves are
    // all ones and cancel out to 0, so a hash of 0 does not imply a zero key.
    EXPECT_EQ(Comparator<int64_t>::Default().GetHashCode((int64_t{1} << 32) | 2), 3);
    EXPECT_EQ(Comparator<int64_t>::Default().GetHashCode(-1), 0);
    EXPECT_EQ(Comparator<Record>::Default().GetHashCode(Record{1, 2}), 33);
    EXPECT_TRUE(Comparator<Record>::Default().Equals(Record{1, 2}, Record{1, 2}));
    // NaN equals itself here, unlike with the == operator; otherwise a NaN key could be stored but
    // never found again.
    EXPECT_TRUE(Comparator<double>::Default().Equals(std::nan(""), std::nan("")));
    // The two zeros are equal but differ in their sign bit, so hashing the raw bits would give
    // equal keys different hashes.
    EXPECT_EQ(Comparator<double>::Default().GetHashCode(-0.0), Comparator<double>::Default().GetHashCode(0.0));
    const auto& texts = Comparator<std::string>::Default();
    EXPECT_EQ(texts.GetHashCode("abc"), texts.GetHashCode(std::string("ab") + "c"));
    EXPECT_NE(texts.GetHashCode("abc"), texts.GetHashCode("abd"));
}

TEST(Comparator, Ordering) {
    const auto& texts = Comparator<std::string>::Default();
    EXPECT_LT(texts.Compare("B", "a"), 0);  // ordinal: upper case first
    EXPECT_GT(texts.Compare("b", "B"), 0);
    EXPECT_EQ(texts.Compare("x", "x"), 0);
    EXPECT_LT(texts.Compare("", "a"), 0);
    // By UTF-16 code units: U+10000 (a surrogate pair) sorts before U+FFFD.
    EXPECT_LT(texts.Compare("\xF0\x90\x80\x80", "\xEF\xBF\xBD"), 0);

    // Texts that can be absent: absent first, then by UTF-16 code units too
    // (U+10000, a surrogate pair, before U+E000, though its UTF-8 bytes sort after).
    const auto& maybeTexts = Comparator<std::optional<std::string>>::Default();
    // The surrogate pair starts with the unit D800, which is below E000, so U+E000 is the greater
    // text. Comparing the UTF-8 bytes would say the opposite, EE being below F0.
    EXPECT_GT(maybeTexts.Compare("\xEE\x80\x80", "\xF0\x90\x80\x80"), 0);
    // An absent text and an empty one are different values here, with the absent one first.
    EXPECT_LT(maybeTexts.Compare(std::nullopt, ""), 0);
    EXPECT_GT(maybeTexts.Compare("", std::nullopt), 0);
    EXPECT_EQ(maybeTexts.Compare(std::nullopt, std::nullopt), 0);
    EXPECT_LT(maybeTexts.Compare("B", "a"), 0);

    const auto& objects = Comparator<std::shared_ptr<int>>::Default();
    // Null pointers come before set ones, matching the order of absent texts.
    EXPECT_LT(objects.Compare(nullptr, std::make_shared<int>(1)), 0);
    EXPECT_GT(objects.Compare(std::make_shared<int>(1), nullptr), 0);
    EXPECT_EQ(objects.Compare(nullptr, nullptr), 0);

    EXPECT_LT(Comparator<int64_t>::Default().Compare(-5, 3), 0);
    // Records without an order of their own compare by their text forms.
    EXPECT_LT(Comparator<Record>::Default().Compare(Record{10, 0}, Record{9, 0}), 0);

    EXPECT_EQ(Comparator<int64_t>::Default().ToString(), "Comparator<long>");
    EXPECT_EQ(Comparator<std::string>::Default().ToString(), "Comparator<string>");
}

TEST(Lists, FindConvertsInTheInvariantCulture) {
    HashMap<std::string, std::any> map;
    map.Set("n", std::any(int32_t{7}));
    map.Set("d", std::any(2.5));
    map.Set("t", std::any(std::string("12")));
    map.Set("bad", std::any(std::string("x")));
    map.Set("none", std::any());
    map.Set("list", std::any(std::vector<int>{1}));

    int64_t number = -1;
    // The output type drives the conversion: the same stored 7 is widened to a 64-bit number here
    // and turned into text below.
    EXPECT_TRUE(Lists::Find(&map, std::string("n"), number));
    EXPECT_EQ(number, 7);
    std::string text;
    EXPECT_TRUE(Lists::Find(&map, std::string("n"), text));
    EXPECT_EQ(text, "7");
    EXPECT_TRUE(Lists::Find(&map, std::string("d"), text));
    EXPECT_EQ(text, "2.5");
    EXPECT_TRUE(Lists::Find(&map, std::string("t"), number));
    EXPECT_EQ(number, 12);
    // A text that is present but is no number raises, so it cannot be mistaken for a missing key.
    EXPECT_THROW(Lists::Find(&map, std::string("bad"), number), base::FormatException);

    // Set to -1 so that the 0 afterwards proves the failed lookup wrote to its output. Callers
    // cannot keep a default in that variable across the call.
    number = -1;
    EXPECT_FALSE(Lists::Find(&map, std::string("missing"), number));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(Lists::Find(&map, std::string("none"), number));
    // A list has no conversion to a number, which gives false rather than an error. Asking for the
    // stored type itself succeeds below.
    EXPECT_FALSE(Lists::Find(&map, std::string("list"), number));
    std::vector<int> list;
    EXPECT_TRUE(Lists::Find(&map, std::string("list"), list));
    EXPECT_EQ(list.size(), 1u);
    const HashMap<std::string, std::any>* absent = nullptr;
    EXPECT_FALSE(Lists::Find(absent, std::string("n"), number));

    // Find also works on a standard map. 300 does not fit into int8_t, whose largest value is 127,
    // and raises instead of wrapping.
    std::map<std::string, int32_t> plain = {{"big", 300}};
    int8_t small = 0;
    EXPECT_THROW(Lists::Find(&plain, std::string("big"), small), base::OverflowException);
}

TEST(Lists, IsEmpty) {
    // The null needs a typed pointer, since a bare nullptr would give a template no container type
    // to deduce.
    const std::vector<int>* absent = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one = {1};
    EXPECT_TRUE(Lists::IsEmpty(absent));
    EXPECT_TRUE(Lists::IsEmpty(&empty));
    EXPECT_TRUE(Lists::IsEmpty(empty));
    EXPECT_FALSE(Lists::IsEmpty(&one));
}

}  // namespace
}  // namespace Quellix::Ostrel
