// The digit writer against std::to_string: lengths at every power of ten,
// where the estimate from the bit width is one short, and the digits of
// values of every length, with leading zeros when asked for more.
#include "base/DecimalDigits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using base::detail::DecimalLength;
using base::detail::WriteDecimal;

std::string Written(std::uint64_t value, int length) {
    std::string text(static_cast<std::size_t>(length), '?');
    WriteDecimal(text.data(), value, length);
    return text;
}

TEST(DecimalDigits, LengthsAndDigitsAsToStringWritesThem) {
    std::vector<std::uint64_t> values = {0, 1, 9, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t power = 10;; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1});
        if (power > std::numeric_limits<std::uint64_t>::max() / 10) break;
    }
    std::mt19937_64 random(31);
    for (int i = 0; i < 20000; ++i) values.push_back(random() >> (random() % 64));
    for (const std::uint64_t value : values) {
        const std::string expected = std::to_string(value);
        ASSERT_EQ(DecimalLength(value), static_cast<int>(expected.size())) << value;
        ASSERT_EQ(Written(value, DecimalLength(value)), expected) << value;
    }
    EXPECT_EQ(Written(42, 5), "00042");
    EXPECT_EQ(Written(0, 3), "000");
    EXPECT_EQ(Written(123456789, 12), "000123456789");
}

}  // namespace
