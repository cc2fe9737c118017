/*
 * Pins down the texts and identities of the exception helpers. Several errors are joined into one
 * exception that lists them in order, an error can be silenced by swapping it for a placeholder,
 * and an unanticipated case counts as a kind of not-implemented error.
 */
#include "core/diagnostics/MultiException.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/diagnostics/Exceptions.h"
#include "core/diagnostics/FauxException.h"
#include "core/diagnostics/QAssert.h"
#include "core/diagnostics/UnanticipatedException.h"

namespace Quellix::Ostrel {
namespace {

std::string MessageOf(const std::exception_ptr& e) { return Exceptions::MessageOf(e); }

TEST(MultiException, ListsEveryErrorOnePerLine) {
    const auto a = std::make_exception_ptr(base::InvalidOperationException("a"));
    const auto b = std::make_exception_ptr(std::runtime_error("b"));
    const auto c = std::make_exception_ptr(UnanticipatedException("c"));
    const auto d = std::make_exception_ptr(base::FormatException("d"));
    // Two errors are required and further ones go in the list. Each line holds the type name
    // without its namespace, then the message.
    const auto multi = MultiException::Create(a, b, {c, d});
    EXPECT_EQ(MessageOf(multi),
              "InvalidOperationException: a\nruntime_error: b\nUnanticipatedException: c\n"
              "FormatException: d");
    try {
        std::rethrow_exception(multi);
    } catch (const MultiException& e) {
        // The first error passed doubles as the inner exception, and its message comes without the
        // type name.
        EXPECT_EQ(MessageOf(e.InnerException()), "a");
    }
    EXPECT_EQ(MessageOf(MultiException::Create(a, b)), "InvalidOperationException: a\nruntime_error: b");
}

TEST(FauxException, Silencing) {
    const auto& fallback = FauxException::Default();
    EXPECT_EQ(MessageOf(fallback), "(faux exception, please disregard)");
    // Null gives the shared default, the same pointer each time and not a new exception.
    EXPECT_EQ(Exceptions::Silenced(nullptr), fallback);
    const auto error = std::make_exception_ptr(std::runtime_error("x"));
    const auto silenced = Exceptions::Silenced(error);
    EXPECT_TRUE(FauxException::IsFaux(silenced));
    EXPECT_FALSE(FauxException::IsFaux(error));
    EXPECT_EQ(MessageOf(silenced), "(inner exception has been silenced)");
    // Silencing twice adds no second layer: a faux exception comes back as the same pointer.
    EXPECT_EQ(Exceptions::Silenced(silenced), silenced);
}

TEST(UnanticipatedException, KindsAndTexts) {
    const UnanticipatedException inner(std::make_exception_ptr(std::runtime_error("x")));
    // The text is the fixed default and does not include the inner error's x.
    EXPECT_STREQ(inner.what(), "Unanticipated exception case!");
    EXPECT_NE(dynamic_cast<const base::NotImplementedException*>(&inner), nullptr);
    EXPECT_FALSE(QAssert::Fails(false, "must hold"));
    EXPECT_FALSE(QAssert::Fails(true));
}

}  // namespace
}  // namespace Quellix::Ostrel
