// The lean reader's and writer's fast paths against the plain rules: texts
// scanned eight bytes at a time, output gathered in chunks, containers built
// once their contents are known.
#include "core/json/LeanJson.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "core/json/JsonMakers.h"

namespace Quellix::Ostrel {
namespace {

// The string rule, one character at a time.
std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    const auto unit = [&](uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c >= 32 && c <= 126) {
                    out += static_cast<char>(c);
                } else if (c < 0x80) {
                    unit(c);
                } else {
                    const char32_t cp = base::DecodeUtf8(text, i);
                    if (cp >= 0x10000) {
                        unit(0xD800 + ((cp - 0x10000) >> 10));
                        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
                    } else {
                        unit(cp);
                    }
                    continue;  // DecodeUtf8 moved i on
                }
        }
        ++i;
    }
    return out + "\"";
}

TEST(LeanJsonFastPath, EveryCharacterKindAtEveryPlaceOfAText) {
    const std::vector<std::string> specials = {
        "\"",   "\\",       "\x01",        "\x1F", "\x7F", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xFF", "\xE2\x82", "\xED\xA0\x80"};
    for (size_t length = 0; length <= 20; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            for (const std::string& special : specials) {
                std::string text(length, 'a');
                for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
                text.insert(at, special);
                ASSERT_EQ(LeanJson::Serialize(text, false), Escaped(text)) << "length " << length << ", at " << at;
            }
        }
    }
}

TEST(LeanJsonFastPath, KeysTakeTheStringRuleAtEveryLength) {
    // Short keys are written with their comma and colon at once; a special
    // character anywhere in them still falls back to the full rule.
    const std::vector<std::string> specials = {"", "\"", "\\", "\x01", "\x7F", "\xC3\xA9"};
    for (size_t length = 0; length <= 18; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            for (const std::string& special : specials) {
                std::string key;
                for (size_t i = 0; i < length; ++i) key += static_cast<char>('a' + i % 26);
                key.insert(at, special);
                const std::map<std::string, int64_t> map = {{key, 1}, {key + "~", 2}};
                ASSERT_EQ(LeanJson::Serialize(map, false), "{" + Escaped(key) + ":1," + Escaped(key + "~") + ":2}")
                    << "length " << length << ", at " << at;
            }
        }
    }
}

TEST(LeanJsonFastPath, IntegersOfEveryLength) {
    // Digits are made eight at a time: every length, both sides of each power
    // of ten, and the extremes, against the library's conversion.
    std::vector<int64_t> values = {0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    for (int64_t power = 1; power <= std::numeric_limits<int64_t>::max() / 10; power *= 10) {
        for (const int64_t v : {power - 1, power, power + 1, 10 * power - 1, power * 7 + 3, power + power / 2}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    values.push_back(4294967295);
    values.push_back(4294967296);
    for (const int64_t v : values) {
        ASSERT_EQ(LeanJson::Serialize(v, false), std::to_string(v));
        ASSERT_EQ(LeanJson::Serialize(static_cast<uint64_t>(v), false), std::to_string(static_cast<uint64_t>(v)));
        ASSERT_EQ(LeanJson::Serialize(std::any(v), false), std::to_string(v));
    }
}

TEST(LeanJsonFastPath, OutputLargerThanTheWritersChunk) {
    // One text far longer than the chunk, escaped throughout, and many small
    // pieces: the same text whether gathered in a string or a stream.
    std::string cjk;
    for (int i = 0; i < 9000; ++i) cjk += i % 7 == 0 ? "x\"" : "\xE6\x97\xA5";
    EXPECT_EQ(LeanJson::Serialize(cjk, false), Escaped(cjk));
    std::vector<std::any> many;
    for (int i = 0; i < 5000; ++i)
        many.emplace_back(i % 3 == 0 ? std::any(std::string(i % 50, 'q')) : std::any(i * 0.25));
    many.emplace_back(cjk);
    for (const bool pretty : {false, true}) {
        const std::string text = LeanJson::Serialize(many, pretty);
        std::ostringstream stream;
        LeanJson::SerializeTo(stream, many, pretty);
        EXPECT_EQ(stream.str(), text);
        EXPECT_EQ(LeanJson::Serialize(LeanJson::Deserialize(text), pretty), text);
    }
}

// Parses a copy of the text in a buffer of exactly its size, so that a read
// past its end is caught by the address sanitizer.
std::any ParseExactly(std::string_view text) {
    const auto buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    return LeanJson::Deserialize(std::string_view(buffer.get(), text.size()));
}

// The first element of a parsed list; none when there is none.
std::any FirstElement(const std::any& parsed) {
    const JsonArrayPtr* list = AsJsonArray(parsed);
    return list != nullptr && !(*list)->empty() ? (**list)[0] : std::any();
}

TEST(LeanJsonFastPath, TextsReadEveryCharacterKindAtEveryPlace) {
    // Texts are copied up to their closing quote eight bytes at a time:
    // escapes, well-formed and malformed UTF-8 anywhere around the steps,
    // with and without the closing quote (the end of the text ends it).
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    struct Special {
        std::string raw;
        std::string read;
    };
    const std::vector<Special> specials = {
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"\xFF", std::string(kReplacement)},
        {"\xE2\x82", std::string(kReplacement)},  // cut short
        {"\xED\xA0\x80",
         std::string(kReplacement) + std::string(kReplacement) + std::string(kReplacement)},  // a surrogate
        {"\xC0\xAF", std::string(kReplacement) + std::string(kReplacement)},                  // overlong
        {"\xE0\x80\xAF", std::string(kReplacement) + std::string(kReplacement) + std::string(kReplacement)},
        {"\xF0\x80\x80\x80",
         std::string(kReplacement) + std::string(kReplacement) + std::string(kReplacement) + std::string(kReplacement)},
        {"\xF4\x90\x80\x80", std::string(kReplacement) + std::string(kReplacement) + std::string(kReplacement) +
                                 std::string(kReplacement)},  // above U+10FFFF
        {"\\n", "\n"},
        {"\\\"", "\""},
        {"\\u00e9", "\xC3\xA9"},
        {"\\/", "/"},
    };
    for (size_t length = 0; length <= 20; ++length) {
        for (size_t at = 0; at <= length; ++at) {
            for (const Special& special : specials) {
                std::string plain;
                for (size_t i = 0; i < length; ++i) plain += static_cast<char>('a' + i % 26);
                const std::string raw = plain.substr(0, at) + special.raw + plain.substr(at);
                const std::string read = plain.substr(0, at) + special.read + plain.substr(at);
                SCOPED_TRACE("length " + std::to_string(length) + ", at " + std::to_string(at) + ": " + raw);
                ASSERT_EQ(std::any_cast<std::string>(ParseExactly("\"" + raw + "\"")), read);
                ASSERT_EQ(std::any_cast<std::string>(ParseExactly("\"" + raw)), read);
                // Two texts in a row: the first ends exactly at its quote.
                const std::any list = ParseExactly("[\"" + raw + "\",\"" + raw + "\"]");
                ASSERT_NE(AsJsonArray(list), nullptr);
                ASSERT_EQ(std::any_cast<std::string>((**AsJsonArray(list)).at(1)), read);
            }
        }
    }
}

TEST(LeanJsonFastPath, NumbersReadAsTheGeneralRuleReadsThem) {
    // A number is read in one pass when its word ends at a break or ASCII
    // white space; a word followed by a non-ASCII space takes the general
    // way. Both must give the same kind and value, also for words that are
    // no plain number at all, and a number that ends the text.
    const std::vector<std::string> words = {"0",
                                            "-0",
                                            "7",
                                            "12345678",
                                            "123456789",
                                            "123456789012345678",
                                            "999999999999999999",
                                            "1234567890123456789",
                                            "9223372036854775807",
                                            "9223372036854775808",
                                            "-9223372036854775808",
                                            "-9223372036854775809",
                                            "00012",
                                            "0.5",
                                            "-65.613616999999977",
                                            "3.14159265358979323846264338327950288",
                                            "0.0000000000000000000001",
                                            "1e5",
                                            "1E+20",
                                            "1.5e-3",
                                            "-2.5E+300",
                                            "1E400",
                                            "-1E400",
                                            "1e-400",
                                            "2e",
                                            "1e+",
                                            "1.e5",
                                            "1.",
                                            "-",
                                            "--1",
                                            "1.2.3",
                                            "12abc",
                                            "0x10",
                                            "1.5x",
                                            "Infinity",
                                            "NaN",
                                            "-Infinity"};
    const auto same = [](const std::any& a, const std::any& b) {
        if (a.type() != b.type()) return false;
        if (const auto* x = std::any_cast<double>(&a)) {
            const double y = std::any_cast<double>(b);
            return std::memcmp(x, &y, sizeof y) == 0;
        }
        return std::any_cast<int64_t>(a) == std::any_cast<int64_t>(b);
    };
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        const std::any general = FirstElement(ParseExactly("[" + word + "\xC2\xA0]"));
        ASSERT_TRUE(general.has_value());
        for (const std::string& text : {"[" + word + "]", "[" + word + " ,1]", "[" + word + "\n]"}) {
            ASSERT_TRUE(same(FirstElement(ParseExactly(text)), general)) << text;
        }
        ASSERT_TRUE(same(ParseExactly(word), general));
    }
}

TEST(LeanJsonFastPath, DefaultMakersBuildWhatTheMakerCallsWould) {
    // The reader builds containers at their end when the default makers are in
    // force; through other makers (here the defaults behind a wrapper) it
    // asks at their start. Both must give the same maps, in the same order:
    // growth past 17 members, duplicates, empty and nested containers.
    std::string text = R"({"dup":1,"e":{},"l":[],"n":[[1,2],{"x":[3]}],"big":{)";
    for (int i = 0; i < 60; ++i) text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i * 37) + "\":" + std::to_string(i);
    text += R"(},"dup":[true,null,"s"]})";
    const std::string direct = LeanJson::Serialize(LeanJson::Deserialize(text), true);
    JsonMakers::ExchangeObjMaker([](int32_t capacity) { return JsonMakers::DefaultObjMaker(capacity); });
    JsonMakers::ExchangeArrMaker([](int32_t capacity) { return JsonMakers::DefaultArrMaker(capacity); });
    const std::string wrapped = LeanJson::Serialize(LeanJson::Deserialize(text), true);
    JsonMakers::ExchangeObjMaker(&JsonMakers::DefaultObjMaker);
    JsonMakers::ExchangeArrMaker(&JsonMakers::DefaultArrMaker);
    EXPECT_EQ(direct, wrapped);
    EXPECT_NE(direct.find("\"dup\": [\n"), std::string::npos);  // the later value replaced the first
}

}  // namespace
}  // namespace Quellix::Ostrel
