// Parsing: the package's errors with path, line and position; the depth
// limit; the JSONTestSuite corpus.
#include "base/Exceptions.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonTextWriter.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace engine::json {
namespace {

// Parses malformed and borderline texts and checks where and how the parser stops. Each ErrorCase
// goes to ExpectError, which parses its text, compares path, line and position one by one, and
// then builds the full message from them to compare that too. The other tests cover NUL bytes,
// empty content, duplicate names, nesting depth and a folder of sample files, using NodeToText
// where the resulting tree has to be seen.
struct ErrorCase {
    const char* text;
    // Without the location: ExpectError appends path, line and position itself.
    const char* message;
    // Empty for an error at the root.
    const char* path;
    int line;
    // Counted from 1 within the line and in characters, not bytes: in ["éé", x] the x is at 8,
    // although it is the tenth byte. If the text ends too early, this is the position of its last
    // character.
    int position;
};

// Parses the case's text through a view into a longer buffer, whose rest
// (more closers and a quoted library message) must not be read.
void ExpectError(const ErrorCase& c) {
    SCOPED_TRACE(c.text);
    // The tail would change the result if it were read: {"a":[1, must report an unexpected end,
    // but with the closers after it the error would be the bracket.
    const std::string buffer = std::string(c.text) + "]]}}\"unexpected end of input\"";
    try {
        // The view's end is not marked by a NUL, so the parser has to respect the length. The
        // length itself is taken up to the first NUL, which is why texts containing one have a
        // test of their own.
        ParseNode(std::string_view(buffer.data(), std::char_traits<char>::length(c.text)));
        ADD_FAILURE() << "no error";
    } catch (const base::JsonException& e) {
        // The separate fields are checked as well as the message, since callers can read them
        // without taking the text apart.
        EXPECT_EQ(e.Path(), c.path);
        EXPECT_EQ(e.LineNumber(), c.line);
        EXPECT_EQ(e.LinePosition(), c.position);
        const std::string expected = std::string(c.message) + " Path '" + c.path + "', line " + std::to_string(c.line) +
                                     ", position " + std::to_string(c.position) + ".";
        EXPECT_EQ(e.Message(), expected);
    }
}

TEST(JsonParser, MalformedTextGivesThePackagesErrorWithItsPosition) {
    // After a comma in an array the path already names the next element: [1,] fails at [1], but [1
    // 2] still at [0]. In an object it stays on the previous member until a new name is known. A
    // name with a space is put in brackets and quotes, as in a['b c']. A misspelled literal is
    // reported at its first letter, so tru in that case is at 13.
    const ErrorCase cases[] = {
        {"[1,]", "Unexpected character encountered while parsing value: ].", "[1]", 1, 4},
        {"{\"a\":1,x}", "Invalid property identifier character: x.", "a", 1, 8},
        {"{\"a\" 1}", "Invalid character after parsing property name. Expected ':' but got: 1.", "a", 1, 6},
        {"[1 2]", "After parsing a value an unexpected character was encountered: 2.", "[0]", 1, 4},
        {"{\"a\":1}}", "Additional text encountered after finished reading JSON content: }.", "", 1, 8},
        {"{\"a\":[1,", "Unexpected end when reading JSON.", "a[1]", 1, 8},
        {"\"abc", "Unterminated string. Expected delimiter: \".", "", 1, 4},
        {"[\"a\\x\"]", "Bad JSON escape sequence: \\x.", "[0]", 1, 5},
        {"{\"a\":{\"b c\":tru}}", "Unexpected character encountered while parsing value: t.", "a['b c']", 1, 13},
        {"[-]", "Input string '-' is not a valid number.", "[0]", 1, 2},
        {"{\n  \"a\": 1,\n  \"b\": @\n}", "Unexpected character encountered while parsing value: @.", "b", 3, 8},
        {"[\"\xC3\xA9\xC3\xA9\", x]", "Unexpected character encountered while parsing value: x.", "[1]", 1, 8},
        {"[\"a\tb\"]", "Invalid string: Control character U+0009 (HT) must be escaped to \\u0009 or \\t.", "[0]", 1, 4},
        // Texts quoting the library's own error phrases, closers with nothing
        // open, and bytes that are not UTF-8 inside strings: the error is
        // located from where the library stopped, never from its message.
        {"[[\"unexpected end of input\xFF\"]]]{", "Invalid string: Ill-formed UTF-8 byte.", "[0][0]", 1, 27},
        {"\"unexpected end of input\xFF\",", "Invalid string: Ill-formed UTF-8 byte.", "", 1, 25},
        {"[\"unexpected end of input\"]]", "Additional text encountered after finished reading JSON content: ].", "", 1,
         28},
        {"[\"invalid literal\", tru]", "Unexpected character encountered while parsing value: t.", "[1]", 1, 21},
        {"[\"invalid number\" 1]", "After parsing a value an unexpected character was encountered: 1.", "[0]", 1, 19},
        {"{\"missing closing quote\":\"\\q\"}", "Bad JSON escape sequence: \\q.", "['missing closing quote']", 1, 28},
        {"{\"a\":[1,\"\\u12\"]}", "Invalid string: '\\u' must be followed by 4 hex digits.", "a[1]", 1, 14},
        {"]", "Unexpected character encountered while parsing value: ].", "", 1, 1},
        {"[}", "Unexpected character encountered while parsing value: }.", "[0]", 1, 2},
        {"{]", "Invalid property identifier character: ].", "", 1, 2},
        {"[1]]", "Additional text encountered after finished reading JSON content: ].", "", 1, 4},
    };
    for (const ErrorCase& c : cases) ExpectError(c);
}

TEST(JsonParser, NulBytesAreRefusedWhereverTheyStand) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL, which a plain character pointer would lose. A
    // digit placed right after \0 would become part of the escape. In the last case the bracket
    // fails first, so the NUL behind it is not what gets reported.
    const std::pair<std::string, std::string> cases[] = {
        {"123\0"s,
         "Additional text encountered after finished reading JSON content: 0x00. Path '', line 1, position 4."},
        {"[\"a\0b\"]"s,
         "Invalid string: Control character U+0000 (NUL) must be escaped to \\u0000. Path '[0]', line 1, position 4."},
        {"[1,\0]"s, "Unexpected character encountered while parsing value: 0x00. Path '[1]', line 1, position 4."},
        {"[1,]\0"s, "Unexpected character encountered while parsing value: ]. Path '[1]', line 1, position 4."},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseNode(text);
            ADD_FAILURE() << "no error for " << text.size() << " bytes";
        } catch (const base::JsonException& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

TEST(JsonParser, EmptyTextHasNoContent) {
    // No content is an empty result here, not an error, and a lone UTF-8 byte order mark counts as
    // no content. ParseNode treats the same state as an error.
    EXPECT_FALSE(ParseContent("").has_value());
    EXPECT_FALSE(ParseContent(" \r\n\t").has_value());
    EXPECT_FALSE(ParseContent("\xEF\xBB\xBF").has_value());
    EXPECT_THROW(ParseNode("  "), base::JsonException);
    // A byte order mark in front of real content is skipped.
    EXPECT_EQ(ParseNode("\xEF\xBB\xBF{\"a\":1}")["a"], 1);
}

TEST(JsonParser, KeepsMemberOrderAndTheLastOfDuplicateNames) {
    const Node node = ParseNode(R"({"z":1,"a":2,"z":3})");
    // The second z replaces the value but keeps the place of the first, so z stays ahead of a.
    EXPECT_EQ(NodeToText(node), R"({"z":3,"a":2})");
}

TEST(JsonParser, RefusesNestingDeeperThanTheLimit) {
    // The limit is inclusive: 256 open arrays are still accepted.
    const std::string ok = std::string(256, '[') + std::string(256, ']');
    EXPECT_NO_THROW(ParseNode(ok));
    try {
        // The object is level 1 and 255 arrays fill the limit, so the 256th array is refused. It
        // stands after the five characters of {"a": and so at 5 + 256 = 261. The arrays are not
        // closed, which shows that the depth is checked before the end is reached.
        ParseNode("{\"a\":" + std::string(300, '['));
        ADD_FAILURE() << "no error";
    } catch (const base::JsonException& e) {
        EXPECT_EQ(
            e.Message(), "The reader's MaxDepth of 256 has been exceeded. Path 'a" + [] {
                std::string p;
                // One index for each of the 255 arrays that were opened within the limit.
                for (int i = 0; i < 255; ++i) p += "[0]";
                return p;
            }() + "', line 1, position 261.");
    }
    // The limit can be given by the caller. The number inside adds no level, so two arrays around
    // it pass a limit of 2.
    EXPECT_THROW(ParseNode("[[[1]]]", 2), base::JsonException);
    EXPECT_NO_THROW(ParseNode("[[1]]", 2));
    // A million brackets: refused quickly, no stack overflow.
    EXPECT_THROW(ParseNode(std::string(1000000, '[')), base::JsonException);
}

TEST(JsonParser, DeepTreesAreDestroyedAndRefusedByTheWriterWithoutRecursionLimits) {
    // The parser would refuse a text this deep, so the tree is built by hand, from the inside out.
    Node deep = Node::array();
    for (int i = 0; i < 200000; ++i) {
        Node outer = Node::array();
        // Moving is essential: a copy would walk the whole tree built so far in each round.
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    // The writer has its own depth check and must throw before the call stack runs out.
    EXPECT_THROW(NodeToText(deep), base::JsonException);
    deep = nullptr;  // destroys 200000 levels
    // Getting here is the check, because a stack overflow while destroying would end the process.
    SUCCEED();
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends and odd bytes as stored. A file that cannot be opened reads as
    // empty text, which ParseNode rejects.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JsonParser, JsonTestSuite) {
    const std::filesystem::path folder = testing::TestdataDir() / "JSONTestSuite/test_parsing";
    // The sample files are optional: without the folder the test is skipped, not failed.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "JSONTestSuite not found at " << folder;
    int accepted = 0;
    int rejected = 0;
    int either = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string text = ReadFile(entry.path());
        SCOPED_TRACE(name);
        bool parsed = false;
        try {
            const Node node = ParseNode(text);
            // The tree must also be writable. If this throws, parsed stays false and the file
            // counts as rejected.
            NodeToText(node);
            parsed = true;
        } catch (const base::JsonException&) {
        }
        // The prefix of the file name gives the expected outcome. Files with neither prefix may go
        // either way, but must not crash or throw another type of exception.
        if (name.starts_with("y_")) {
            EXPECT_TRUE(parsed) << "must be accepted";
            ++accepted;
        } else if (name.starts_with("n_")) {
            EXPECT_FALSE(parsed) << "must be rejected";
            ++rejected;
        } else {
            ++either;
        }
    }
    // Lower bounds on the counts keep an empty or partial folder from passing without having
    // tested much.
    EXPECT_GT(accepted, 90);
    EXPECT_GT(rejected, 180);
    EXPECT_GT(either, 20);
}

}  // namespace
}  // namespace engine::json
