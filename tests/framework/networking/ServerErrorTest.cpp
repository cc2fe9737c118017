// The services' error line.

#include "framework/networking/ServerError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Quellix::testing {
namespace {

// Of the pieces split at ";;;", the first non-empty one is read. Split again at "::", it must give
// Error, a whole number and a message, and a fourth piece is dropped:
// "Error::500::Broken::ignored" gives 500 and "Broken". Error has to match in case and open the
// piece, so a leading space or an earlier line yields no error.
TEST(ServerErrorTest, AnErrorLineGivesItsCodeAndMessage) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> code;  // none: no server error
        const char* message;
    };
    const Case cases[] = {
        {"Error::404::Not here;;;and more", 404, "Not here"},
        {"Error::500::Broken::ignored", 500, "Broken"},
        {";;;Error::7::Seven", 7, "Seven"},  // empty pieces are dropped
        {"Error::-3::Negative", -3, "Negative"},
        {"Error::404", std::nullopt, ""},
        {"Error::404::", std::nullopt, ""},
        {"Error::::404::x", 404, "x"},  // empty pieces between "::" are dropped too
        {"error::404::lower case", std::nullopt, ""},
        {" Error::404::x", std::nullopt, ""},
        {"flight=3\nError::404::x", std::nullopt, ""},
        {"Error::abc::Not a number", std::nullopt, ""},
        {"Error::99999999999::Too large", std::nullopt, ""},
        {"Error::4.5::Fraction", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ServerError> error = ServerError::Create(c.text);
        ASSERT_EQ(error.has_value(), c.code.has_value());
        // Rows that expect no error stop here, as they have no code to compare.
        if (!error) continue;
        EXPECT_EQ(error->Code, *c.code);
        EXPECT_EQ(error->Message, c.message);
    }
}

}  // namespace
}  // namespace Quellix::testing
