/*
 * Checks composite formatting, where items of the form {index,alignment:format} are filled from
 * arguments passed directly or from a list of FormatArg built at run time. The small types in
 * format_test each reach the formatter by their own route: a table of enum names, a ToString
 * member, or a free ToDisplayString or AppendDisplayString. Those free functions stand in the
 * namespace of their types, so argument-dependent lookup can find them. Malformed text is expected
 * to throw FormatException, whose message FormatError hands back for comparison.
 */
#include "base/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/DisplayString.h"  // its ToDisplayString overloads must not take over
#include "base/Exceptions.h"
#include "base/TimeSpan.h"

namespace format_test {

// The value 1 is left out, so looking up a name by position instead of by value would fail for On.
enum class Mode : std::int32_t { Off = 0, On = 2 };
VORNAK_ENUM_NAMES(Mode, Off, On)

enum class Unnamed : std::uint8_t { A = 7 };

enum class Spelled { Red };
std::string ToDisplayString(Spelled) { return "red!"; }

struct Point {
    int x;
    int y;
    std::string ToString() const { return base::Format("({0}, {1})", x, y); }
};

struct Label {
    std::string text;
};
std::string ToDisplayString(const Label& label) { return "<" + label.text + ">"; }

struct Money {
    double amount;
};
// An empty format means the item gave none, and two places are used. With F1 the amount 2.25, an
// exact tie, is expected as 2.3, away from zero.
void AppendDisplayString(std::string& out, const Money& money, std::string_view format) {
    base::AppendNumber(out, money.amount, format.empty() ? "F2" : format);
    out += " EUR";
}

}  // namespace format_test

namespace {

using format_test::Mode;

// Any count but 0 passes the single argument 1, so index 0 is valid and index 1 is past the end.
// Without an exception the result is "no error", which then shows up in the failed comparison.
std::string FormatError(std::string_view format, int argumentCount) {
    try {
        if (argumentCount == 0) {
            base::Format(format);
        } else {
            base::Format(format, 1);
        }
    } catch (const base::FormatException& e) {
        return e.what();
    }
    return "no error";
}

TEST(Format, ItemsIndexAlignmentAndFormat) {
    // A negative width pads on the right: "left" gets six spaces to fill ten columns, and the
    // seventh is the literal one before "and".
    EXPECT_EQ(base::Format("{0} and {1,-10} and {0:F2}", 3.14159, "left"), "3.14159 and left       and 3.14");
    // A width smaller than the text, as in {0,1} for 42, must not cut it.
    EXPECT_EQ(base::Format("[{0,5}] [{0,-5}] [{0,1}]", 42), "[   42] [42   ] [42]");
    // The format applies before the alignment: 7 becomes 007, then two spaces fill the five
    // columns.
    EXPECT_EQ(base::Format("{0 , 5:D3}|", 7), "  007|");
    EXPECT_EQ(base::Format("{{0}} }} {{"), "{0} } {");
    // Braces pair from the left: {{ gives a literal brace, {0} is the item, and the last }} gives
    // the closing one.
    EXPECT_EQ(base::Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(base::Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(base::Format("{0:D2}:{1:D2}:{2:D2}", 1, 2, 3), "01:02:03");
    EXPECT_EQ(base::Format("{0:F2} FPS [{1}]", 59.996f, 3), "60.00 FPS [3]");
    // Hexadecimal shows the two's complement bits, so -2 in 64 bits is fifteen F digits and an E.
    EXPECT_EQ(base::Format("{0}{1:X16}", "0x", std::int64_t{-2}), "0xFFFFFFFFFFFFFFFE");
    EXPECT_EQ(base::Format("no items"), "no items");
    // Alignment counts UTF-16 code units, as the runtime's strings do.
    EXPECT_EQ(base::Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]");
    // Four UTF-8 bytes but two UTF-16 units, so a width of three leaves one space.
    EXPECT_EQ(base::Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]");
}

TEST(Format, MalformedItemsAreFormatErrors) {
    const std::string bad = "Input string was not in a correct format.";
    for (const char* format :
         {"{", "}", "{0", "{a}", "{0,}", "{0,-}", "{0,-x}", "{0:{}", "x}y", "{ 0}", "{0 x}", "{0,5", "{0:F2", "{-1}"}) {
        // One argument is supplied, so {0 fails for its syntax and not for a lack of arguments.
        // {-1} counts as bad syntax too, not as an index out of range.
        EXPECT_EQ(FormatError(format, 1), bad) << format;
    }
    const std::string index =
        "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
    EXPECT_EQ(FormatError("{1}", 1), index);
    EXPECT_EQ(FormatError("{0}", 0), index);
    // Fourteen bytes must not ask for a hundred million digits.
    EXPECT_EQ(FormatError("{0:F99999999}", 1), "Format specifier was invalid.");
}

TEST(Format, ArgumentsOfEveryKind) {
    const char* none = nullptr;
    EXPECT_EQ(base::Format("{0}|{1}|{2}|{3}|{4}", true, false, 'c', U'\u00E9', u'\u20AC'),
              "True|False|c|\xC3\xA9|\xE2\x82\xAC");
    EXPECT_EQ(base::Format("[{0}][{1}][{2}][{3}]", none, nullptr, std::optional<int>{}, std::optional<int>{5}),
              "[][][][5]");
    // A filled optional formats as its value, so D3 reaches the int inside.
    EXPECT_EQ(base::Format("{0:D3}", std::optional<int>{5}), "005");
    // The float prints the shortest digits that identify it as a float; widened to double, the
    // same value needs 17 digits.
    EXPECT_EQ(base::Format("{0}|{1}|{2}|{3}", std::int8_t{-5}, std::uint8_t{200}, 0.1f, static_cast<double>(0.1f)),
              "-5|200|0.1|0.10000000149011612");
    EXPECT_EQ(base::Format("{0}|{1}|{2}", std::string("text"), std::string_view("view"), "literal"),
              "text|view|literal");
    // Enumerations: the name when there is one, else the number.
    EXPECT_EQ(
        base::Format("{0}|{0:G}|{0:D}|{0:X}|{1}|{2}|{2:X}", Mode::On, static_cast<Mode>(5), format_test::Unnamed::A),
        "On|On|2|00000002|5|7|07");
    EXPECT_EQ(base::Format("{0}", format_test::Spelled::Red), "red!");
    EXPECT_EQ(base::Format("{0} {1}", base::DateTimeKind::Utc, base::DayOfWeek::Friday), "Utc Friday");
    try {
        base::Format("{0:Q}", Mode::On);
        ADD_FAILURE() << "no exception";
    } catch (const base::FormatException& e) {
        EXPECT_STREQ(e.what(), "Format string can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
    }
    // Other types through their customisation points.
    EXPECT_EQ(
        base::Format("{0}|{1}|{2}|{2:F1}", format_test::Point{1, 2}, format_test::Label{"x"}, format_test::Money{2.25}),
        "(1, 2)|<x>|2.25 EUR|2.3 EUR");
    // The Utc kind is what puts the Z at the end of the O form.
    const base::DateTime date(2024, 5, 1, 12, 30, 0, base::DateTimeKind::Utc);
    EXPECT_EQ(base::Format("{0}|{0:yyyy-MM-dd}|{0:O}|{1}|{1:g}", date, base::TimeSpan(1, 2, 3)),
              "05/01/2024 12:30:00|2024-05-01|2024-05-01T12:30:00.0000000Z|01:02:03|1:02:03");
}

TEST(Format, RunTimeArgumentListsOwnTheirValues) {
    std::vector<base::FormatArg> args;
    {
        // Both locals are gone before the list is formatted, so an argument that kept only a view
        // or pointer to them would dangle.
        std::string text = "a long text that does not fit in a small string buffer";
        format_test::Point point{3, 4};
        args.emplace_back(text);
        args.emplace_back(point);
        args.emplace_back(Mode::Off);
        for (int i = 0; i < 20; ++i) args.emplace_back(i);  // reallocates: copies must still work
    }
    // Three arguments come before the twenty numbers, so index 22 holds 19 and D3 writes 019.
    EXPECT_EQ(base::Format("{0}|{1}|{2}|{22:D3}", args),
              "a long text that does not fit in a small string buffer|(3, 4)|Off|019");
    const std::vector<base::FormatArg> small{1, "two", 3.5, 'c', true, base::FormatArg()};
    EXPECT_EQ(base::Format("{0}-{1}-{2}-{3}-{4}-[{5}]-{0,3:D2}", small), "1-two-3.5-c-True-[]- 01");
    std::string out = "log: ";
    // Indexes count from the start of the span, so {0} is "two" here.
    base::AppendFormat(out, "{0}", std::span<const base::FormatArg>(small).subspan(1));
    EXPECT_EQ(out, "log: two");
    // The list holds indexes 0 to 5, so 6 is the first one past its end.
    EXPECT_THROW(base::Format("{6}", small), base::FormatException);
}

TEST(Format, AppendsToTheCallersText) {
    std::string out = "x=";
    base::AppendFormat(out, "{0:F1}, y={1}", 1.25, -3);
    EXPECT_EQ(out, "x=1.3, y=-3");
}

}  // namespace
