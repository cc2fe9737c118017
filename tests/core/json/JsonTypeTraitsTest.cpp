// Both JSON dialects sort types by base/TypeTraits.h: the same integer
// fields read the same numbers from one text, and the character types are
// characters, never numbers (the lean dialect reads them from texts and
// code numbers; the engine's package takes none).

#include "base/FieldTable.h"
#include "base/TypeTraits.h"
#include "core/json/LeanJson.h"
#include "engine/json/JsonConvert.h"
#include "engine/json/ValueKinds.h"
#include "tests/engine/json/TestRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace json_type_traits_test {

struct Letters {
    char8_t unit = 0;
    wchar_t wide = 0;
};
VORNAK_FIELD_TABLE(Letters, VORNAK_FIELD(unit), VORNAK_FIELD(wide))

using Quellix::Ostrel::LeanJson;

static_assert(!base::Integer<char8_t> && !base::Integer<wchar_t> && !base::Integer<char>);
static_assert(base::Integer<signed char> && base::Integer<unsigned char>);
static_assert(!engine::json::Plain<char8_t> && !engine::json::Plain<wchar_t>);

TEST(JsonTypeTraits, BothReadersTakeTheSameIntegers) {
    const std::string text =
        R"({"i8": -128, "u8": 200, "i16": -32768, "u16": 65535, "i32": -2147483648, "u32": 4294967295,
            "i64": -1099511627776, "u64": 1099511627776})";
    std::istringstream stream(text);
    jsontest::Values lean;
    ASSERT_TRUE(LeanJson::TryDeserializeStream(stream, lean));
    const auto package = engine::json::JsonConvert::DeserializeObject<jsontest::Values>(text);
    for (const jsontest::Values& read : {lean, package}) {
        EXPECT_EQ(read.i8, -128);
        EXPECT_EQ(read.u8, 200);
        EXPECT_EQ(read.i16, -32768);
        EXPECT_EQ(read.u16, 65535);
        EXPECT_EQ(read.i32, INT32_MIN);
        EXPECT_EQ(read.u32, UINT32_MAX);
        EXPECT_EQ(read.i64, -(std::int64_t{1} << 40));
        EXPECT_EQ(read.u64, std::uint64_t{1} << 40);
    }
}

TEST(JsonTypeTraits, TheLeanDialectReadsCharacterTypesAsCharacters) {
    struct Case {
        const char* text;
        char8_t unit;
        wchar_t wide;
    };
    const Case cases[] = {
        {R"({"unit": "A", "wide": "\u00e9"})", u8'A', L'\u00e9'},
        {R"({"unit": 66, "wide": 233})", u8'B', L'\u00e9'},  // code numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream stream(c.text);
        Letters read;
        ASSERT_TRUE(LeanJson::TryDeserializeStream(stream, read));
        EXPECT_EQ(read.unit, c.unit);
        EXPECT_EQ(read.wide, c.wide);
    }
    // Written back as one-character texts, not numbers.
    const std::string written = LeanJson::Serialize(Letters{u8'A', L'\u00e9'}, false);
    EXPECT_EQ(written, "{\"unit\":\"A\",\"wide\":\"\u00e9\"}");
}

}  // namespace json_type_traits_test
