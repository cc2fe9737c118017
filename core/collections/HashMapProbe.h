#pragma once
// The probe sequence of a hash map over its current bucket count: home =
// hash31 mod size, step = 1 + (hash31 * hashPrime, sign bit cleared) mod
// (size - 1), the same sequence HashMapParams::CalcJump gives.
//
// The divisors are fixed per size, so each remainder is a multiplication by
// a reciprocal made when the size is set (Lemire, Kaser and Kurz's direct
// remainder): with m = floor((2^64 - 1) / d) + 1, the low 64 bits of m * n
// are the fraction n / d scaled by 2^64, and their high product with d is
// n mod d. It is exact for every 32-bit n and d: m carries 64 bits, twice
// the dividend's, which the paper shows is enough.

#include <cstdint>

namespace Quellix::Ostrel::detail {

// n mod d for 32-bit n and 1 < d < 2^32.
class Remainder32 {
public:
    Remainder32() = default;
    explicit Remainder32(uint32_t d) : m_Divisor(d), m_Multiplier(~uint64_t{0} / d + 1) {}

    uint32_t Of(uint32_t n) const {
        const uint64_t fraction = m_Multiplier * n;
        return static_cast<uint32_t>((static_cast<__uint128_t>(fraction) * m_Divisor) >> 64);
    }

private:
    uint32_t m_Divisor = 1;
    uint64_t m_Multiplier = 0;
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
    Remainder32 m_Home;
    Remainder32 m_Jump;
};

}  // namespace Quellix::Ostrel::detail
