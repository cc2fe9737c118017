// The field tables that both JSON dialects read records through.
#include "TestRecords.h"
#include "engine/json/TypeNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jsontest {

// Checks the compile-time tables that describe a record's members and an enum's names, which the
// JSON code uses to read and write them. Tables are declared by macros next to the types and
// fetched by type with FieldTableOf, MemberAt or EnumNamesOf. Much of their content is constexpr,
// so many checks are static_asserts that fail the build rather than the run. The others read and
// write real records through table entries, or look names up at run time.
struct Outer {
    struct Inner {
        std::int32_t v = 0;
    };
    enum Kind : std::uint8_t { First = 1, Second = 2 };
};
// These stand outside Outer, at the scope of its namespace, and name the nested types in full.
// Outer itself gets no table, which a test below relies on.
VORNAK_FIELDS(Outer::Inner, v)
VORNAK_ENUM_NAMES(Outer::Kind, First, Second)

namespace {

TEST(FieldTable, ListsMembersInDeclarationOrderWithTheirKinds) {
    constexpr auto& table = base::FieldTableOf<Marked>;
    static_assert(table.kSize == 7);
    static_assert(table.Has(base::RecordFlags::Serializable));
    const auto infos = table.Infos();
    std::vector<std::string> names;
    for (const auto& info : infos) names.emplace_back(info.name);
    // The order matters beyond this check, as the assertions below pick members by position.
    EXPECT_EQ(names,
              (std::vector<std::string>{"visible", "_kept", "_hidden", "skipped", "packageIgnores", "_named", "Kept"}));
    EXPECT_EQ(infos[1].kind, base::MemberKind::SerializedField);
    EXPECT_EQ(infos[2].kind, base::MemberKind::PrivateField);
    EXPECT_TRUE(infos[3].Has(base::MemberFlags::NotSerialized));
    EXPECT_TRUE(infos[4].Has(base::MemberFlags::JsonIgnore));
    // The JSON name is held apart from the member name: "_named" is written as "named".
    EXPECT_EQ(infos[5].jsonName, "named");
    EXPECT_TRUE(infos[5].Has(base::MemberFlags::JsonProperty));
    EXPECT_EQ(infos[6].kind, base::MemberKind::Property);
    EXPECT_EQ(table.ShortName(), "Marked");
}

TEST(FieldTable, NestedTypesFindTheirTablesAtNamespaceScope) {
    static_assert(base::HasFieldTable<Outer::Inner>);
    static_assert(!base::HasFieldTable<Outer>);
    EXPECT_EQ(base::FieldTableOf<Outer::Inner>.ShortName(), "Inner");
    // The short name drops the enclosing type, while the type name keeps it, joined with a dot.
    EXPECT_EQ(engine::json::TypeNameOf<Outer::Inner>(), "Outer.Inner");
    EXPECT_EQ(base::EnumNamesOf<Outer::Kind>.NameOf(Outer::Second), "Second");
    // Type names follow .NET and are built from the inside out: int32 is System.Int32, optional
    // wraps it in Nullable, and vector wraps that in List.
    EXPECT_EQ(engine::json::TypeNameOf<std::vector<std::optional<std::int32_t>>>(),
              "System.Collections.Generic.List`1[System.Nullable`1[System.Int32]]");
}

TEST(FieldTable, DerivedRecordListsItsBaseFirst) {
    constexpr auto& table = base::FieldTableOf<DerivedRecord>;
    static_assert(table.kSize == 2);
    static_assert(!table.Has(base::RecordFlags::Serializable));
    EXPECT_EQ(table.Infos()[0].name, "a");
    EXPECT_EQ(table.Infos()[1].name, "b");
    DerivedRecord record;
    // Entry 0 is the member inherited from the base, and it can be set on the derived record
    // directly.
    std::get<0>(table.members).Set(record, 7);
    EXPECT_EQ(record.a, 7);
}

TEST(FieldTable, PropertiesGoThroughGetterAndSetter) {
    Reply reply;
    constexpr auto& value = base::MemberAt<Reply, 0>;
    // The entry is bound as a reference, so its type must be stripped of reference and const
    // before its static constants can be named.
    static_assert(!std::remove_cvref_t<decltype(value)>::kIsField);
    static_assert(std::remove_cvref_t<decltype(value)>::kWritable);
    static_assert(!std::remove_cvref_t<decltype(base::MemberAt<Reply, 2>)>::kWritable);
    value.Set(reply, 9);
    EXPECT_EQ(reply.Value(), 9);
    // Works for a property, which has no field to refer to: the lambda changes the value and the
    // result is stored, 9 + 1 = 10.
    base::ModifyMember(value, reply, [](std::int32_t& v) { v += 1; });
    EXPECT_EQ(value.Get(reply), 10);
}

TEST(FieldTable, DeclaredDefaults) {
    constexpr auto& hp = base::MemberAt<WithDefaults, 0>;
    static_assert(std::remove_cvref_t<decltype(hp)>::kHasDeclaredDefault);
    static_assert(hp.DeclaredDefault() == 100);
    // A member without a declared default is told apart from one that has it, so readers of the
    // table can fall back to the type's own default.
    static_assert(!std::remove_cvref_t<decltype(base::MemberAt<WithDefaults, 1>)>::kHasDeclaredDefault);
}

TEST(FieldTable, LookupFindsExactNamesFirstThenIgnoringCase) {
    // The first two names differ only in case, so an exact search must tell them apart. Results
    // are positions in this list, or -1 when nothing matches.
    const std::vector<std::string_view> names{"value", "Value", "other", "a", "zz"};
    const base::MemberLookup lookup(names);
    EXPECT_EQ(lookup.Find("Value"), 1);
    EXPECT_EQ(lookup.Find("value"), 0);
    EXPECT_EQ(lookup.Find("VALUE"), -1);
    EXPECT_EQ(lookup.FindIgnoreCase("VALUE"), 0);  // the first declared wins among equal folds
    EXPECT_EQ(lookup.FindIgnoreCase("OTHER"), 2);
    EXPECT_EQ(lookup.Find("zz"), 4);
    EXPECT_EQ(lookup.Find(""), -1);
    EXPECT_EQ(lookup.FindIgnoreCase("missing"), -1);
}

TEST(FieldTable, EnumNames) {
    constexpr auto& names = base::EnumNamesOf<Mode>;
    static_assert(names.NameOf(Mode::On) == std::string_view("On"));
    // A value without a name gives an empty result, not an error. Parse does the same for unknown
    // text, and it ignores case.
    static_assert(!names.NameOf(static_cast<Mode>(5)).has_value());
    EXPECT_EQ(names.Parse("Turbo"), Mode::Turbo);
    EXPECT_EQ(names.Parse("tURBO"), Mode::Turbo);
    EXPECT_FALSE(names.Parse("Fast").has_value());
    static_assert(!base::HasEnumNames<Unnamed>);
}

}  // namespace
}  // namespace jsontest
