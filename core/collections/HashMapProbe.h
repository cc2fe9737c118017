#pragma once
// The probe sequence of a hash map over its current bucket count: home =
// hash31 mod size, step = 1 + (hash31 * hashPrime, sign bit cleared) mod
// (size - 1), the same sequence HashMapParams::CalcJump gives.
//
// The divisors are fixed per size, so each remainder is a multiplication by
// a reciprocal made when the size is set: the quotient of a 31-bit dividend
// is (n * m) >> shift with m = ceil(2^shift / d) and shift = 31 + ceil(log2 d).
// It is exact: m * d - 2^shift = e < d <= 2^ceil(log2 d), so n * e < 2^shift
// and the error n * e / (d * 2^shift) stays below 1/d, which never reaches
// the next multiple of d. n * m < 2^31 * 2^32 fits in 64 bits, so a page
// build without a native 128-bit multiply pays no more than a native one.

#include <bit>
#include <cstdint>

namespace Quellix::Ostrel::detail {

// n mod d for n < 2^31 and 1 < d < 2^31.
class Remainder31 {
public:
    Remainder31() = default;
    explicit Remainder31(uint32_t d)
        : m_Divisor(d), m_Shift(31 + std::bit_width(d - 1)),
          m_Multiplier(((uint64_t{1} << m_Shift) + d - 1) / d) {}

    uint32_t Of(uint32_t n) const {
        const auto quotient = static_cast<uint32_t>((uint64_t{n} * m_Multiplier) >> m_Shift);
        return n - quotient * m_Divisor;
    }
    uint32_t Divisor() const { return m_Divisor; }

private:
    uint32_t m_Divisor = 1;
    uint32_t m_Shift = 31;
    uint64_t m_Multiplier = uint64_t{1} << 31;
};

class HashProbe {
public:
    HashProbe() = default;
    // size: a prime of at least 3; hashPrime: the sizing record's.
    HashProbe(uint32_t size, int32_t hashPrime)
        : m_Size(size), m_HashPrime(static_cast<uint32_t>(hashPrime)), m_Home(size), m_Jump(size - 1) {}

    uint32_t Home(int32_t hash31) const { return m_Home.Of(static_cast<uint32_t>(hash31)); }
    uint32_t Jump(int32_t hash31) const {
        return m_Jump.Of((static_cast<uint32_t>(hash31) * m_HashPrime) & 0x7FFFFFFFu) + 1;
    }
    uint32_t Next(uint32_t i, uint32_t jump) const {
        i += jump;
        return i >= m_Size ? i - m_Size : i;
    }

private:
    uint32_t m_Size = 0;
    uint32_t m_HashPrime = 0;
    Remainder31 m_Home;
    Remainder31 m_Jump;
};

}  // namespace Quellix::Ostrel::detail
