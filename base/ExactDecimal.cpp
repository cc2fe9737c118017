/*
 * Turns a finite double into its exact decimal digits and rounds them to a requested length. The
 * constructor splits the double into an odd mantissa and a power of two, forms one big whole
 * number from them, then peels off decimal digits by repeated division. RoundToEven shortens the
 * stored digits in place, so a second call rounds an already rounded value.
 */
#include "base/ExactDecimal.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/BitCast.h"

namespace base::detail {
namespace {

// A non-negative integer of up to 2,560 bits, in 32-bit limbs, least
// significant first: enough for 2^53 × 5^1074 and for 2^1024.
class BigInteger {
public:
    explicit BigInteger(std::uint64_t value) {
        m_Limbs[0] = static_cast<std::uint32_t>(value);
        m_Limbs[1] = static_cast<std::uint32_t>(value >> 32);
        m_Size = m_Limbs[1] != 0 ? 2 : m_Limbs[0] != 0 ? 1 : 0;
    }

    bool IsZero() const { return m_Size == 0; }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < m_Size; ++i) {
            // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 fits in 64 bits.
            const std::uint64_t product = std::uint64_t{m_Limbs[i]} * factor + carry;
            m_Limbs[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) m_Limbs[m_Size++] = static_cast<std::uint32_t>(carry);
    }

    void ShiftLeft(int bits) {
        const int limbs = bits / 32;
        const int rest = bits % 32;
        // A shift by whole limbs must skip this part, since limb >> 32 is undefined.
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < m_Size; ++i) {
                const std::uint32_t limb = m_Limbs[i];
                m_Limbs[i] = (limb << rest) | carry;
                carry = limb >> (32 - rest);
            }
            if (carry != 0) m_Limbs[m_Size++] = carry;
        }
        if (limbs != 0 && m_Size != 0) {
            std::memmove(m_Limbs.data() + limbs, m_Limbs.data(), sizeof(std::uint32_t) * m_Size);
            std::fill_n(m_Limbs.data(), limbs, 0u);
            m_Size += limbs;
        }
    }

    // Divides in place; returns the remainder.
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = m_Size - 1; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | m_Limbs[i];
            // The quotient fits one limb because the remainder carried down is below the divisor.
            m_Limbs[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        while (m_Size > 0 && m_Limbs[m_Size - 1] == 0) --m_Size;
        return static_cast<std::uint32_t>(remainder);
    }

private:
    std::array<std::uint32_t, 80> m_Limbs{};
    int m_Size = 0;
};

constexpr std::uint32_t kPowerOf5To13 = 1220703125;
constexpr std::uint32_t kBillion = 1000000000;

}  // namespace

ExactDecimal::ExactDecimal(double value) {
    const auto bits = base::BitCast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) mantissa |= std::uint64_t{1} << 52;
    // Zero stops here with no digits; the loop below would never end on it.
    if (mantissa == 0) return;
    // Subnormals lack the hidden bit but share the exponent of biased value 1, which is -1074.
    int exponent = (biased == 0 ? 1 : biased) - 1075;
    // An odd mantissa keeps the powers of five as small as they can be.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    BigInteger whole(mantissa);
    if (exponent >= 0) {
        whole.ShiftLeft(exponent);
    } else {
        // The digits of m × 2^-k are those of m × 5^k: 0.375 is 3 × 2^-3, giving 3 × 125 = 375.
        int fives = -exponent;
        for (; fives >= 13; fives -= 13) whole.Multiply(kPowerOf5To13);
        std::uint32_t rest = 1;
        for (; fives > 0; --fives) rest *= 5;
        whole.Multiply(rest);
    }
    // Nine digits at a time from the right end of the buffer.
    char* const end = digits + Capacity;
    char* start = end;
    while (!whole.IsZero()) {
        std::uint32_t chunk = whole.Divide(kBillion);
        // Writes all nine digits, since zeros inside a lower chunk count; only the top chunk's
        // padding is stripped afterwards.
        for (int i = 0; i < 9; ++i) {
            *--start = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    while (*start == '0') ++start;
    const auto length = static_cast<int>(end - start);
    // Trimming trailing zeros later does not move the point: 375 with exponent -3 gives scale 0,
    // and 20 gives scale 2 with the single digit 2.
    scale = length + std::min(exponent, 0);
    count = length;
    while (count > 0 && start[count - 1] == '0') --count;
    std::memmove(digits, start, static_cast<std::size_t>(count));
}

void ExactDecimal::RoundToEven(int kept) {
    if (kept >= count) return;
    if (kept < 0) {
        count = 0;
        scale = 0;
        return;
    }
    const char next = digits[kept];
    // No trailing zeros are stored, so a 5 is an exact half only as the last digit: 25 kept to 1
    // stays 2, 35 becomes 4.
    const bool tie = next == '5' && kept + 1 == count;
    const bool odd = kept > 0 && ((digits[kept - 1] - '0') & 1) != 0;
    const bool up = next > '5' || (next == '5' && !tie) || (tie && odd);
    count = kept;
    // Nines that carry become zeros and drop out: 996 kept to 2 leaves nothing, so it becomes 1
    // with the scale one higher.
    if (up) {
        while (count > 0 && digits[count - 1] == '9') --count;
        if (count == 0) {
            digits[0] = '1';
            count = 1;
            ++scale;
        } else {
            ++digits[count - 1];
        }
    }
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count == 0) scale = 0;
}

}  // namespace base::detail
