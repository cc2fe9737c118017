/*
 * Checks the texts that exceptions build from their parts: the type name, the message, an inner
 * exception, a parameter name or a JSON position. In these tests what() gives the message with any
 * such suffix, while ToString() puts the System type name in front and adds the inner exception
 * after an arrow.
 */
#include "base/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Exceptions, PrintTypeNameMessageAndInner) {
    const std::exception_ptr inner =
        std::make_exception_ptr(base::FormatException("Input string was not in a correct format."));
    // The inner exception shows only in ToString(); what() must stay the outer message alone.
    const base::InvalidOperationException outer("Component cannot be initialized twice", inner);
    EXPECT_STREQ(outer.what(), "Component cannot be initialized twice");
    EXPECT_EQ(outer.ToString(),
              "System.InvalidOperationException: Component cannot be initialized twice ---> "
              "System.FormatException: Input string was not in a correct format.");
}

TEST(Exceptions, ArgumentErrorsCarryTheirParameterName) {
    const base::ArgumentException e("Serialization requests list cannot be null or empty", "serializationRequests");
    EXPECT_EQ(e.ParamName(), "serializationRequests");
    EXPECT_STREQ(e.what(),
                 "Serialization requests list cannot be null or empty (Parameter "
                 "'serializationRequests')");
    // Given only a parameter name, the exception supplies the standard message and appends the
    // name to it.
    const base::ArgumentOutOfRangeException range("messageType");
    EXPECT_EQ(range.ToString(),
              "System.ArgumentOutOfRangeException: Specified argument was out of the range of "
              "valid values. (Parameter 'messageType')");
    // Catchable as its more general kinds.
    EXPECT_THROW(throw base::ArgumentNullException("x"), base::ArgumentException);
    EXPECT_THROW(throw base::DuplicateKeyException("7"), base::ArgumentException);
}

TEST(Exceptions, JsonErrorsCarryTheirPosition) {
    // The message goes in without a full stop; what() adds one, then the path, line and position.
    const base::JsonException e("Unexpected character encountered while parsing value: x", "a.b", 1, 7);
    EXPECT_EQ(e.LineNumber(), 1);
    EXPECT_EQ(e.LinePosition(), 7);
    EXPECT_STREQ(e.what(),
                 "Unexpected character encountered while parsing value: x. Path 'a.b', line 1, "
                 "position 7.");
}

}  // namespace
