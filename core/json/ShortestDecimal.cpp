#include "core/json/ShortestDecimal.h"

#include <array>
#include <bit>
#include <cstring>

namespace Quellix::Ostrel {

namespace {

using u128 = unsigned __int128;

// A double is c × 2^q with c below 2^53.
constexpr int kQMin = -1074;
constexpr uint64_t kCMin = uint64_t{1} << 52;
constexpr uint64_t kMask63 = (uint64_t{1} << 63) - 1;

// The decimal exponents k the method needs, and for each the 126-bit
// g(k) = floor(β) + 1, where 10^-k = β × 2^r with 2^125 <= β < 2^126,
// split as hi × 2^63 + lo.
constexpr int kKMin = -324;
constexpr int kKMax = 292;
struct G {
    uint64_t hi;
    uint64_t lo;
};

// The table is computed while compiling, with just enough of a big number:
// 10^e exactly for e >= 0, and floor(2^1150 / 10^m), whose leading 126 bits
// are those of 10^-m, for m > 0.
struct Big {
    std::array<uint64_t, 20> limb{};  // little-endian
    int size = 0;
};
constexpr void MultiplyBy10(Big& b) {
    uint64_t carry = 0;
    for (int i = 0; i < b.size; ++i) {
        const u128 p = static_cast<u128>(b.limb[static_cast<size_t>(i)]) * 10 + carry;
        b.limb[static_cast<size_t>(i)] = static_cast<uint64_t>(p);
        carry = static_cast<uint64_t>(p >> 64);
    }
    if (carry != 0) b.limb[static_cast<size_t>(b.size++)] = carry;
}
constexpr void DivideBy10(Big& b) {
    u128 rest = 0;
    for (int i = b.size - 1; i >= 0; --i) {
        const u128 current = (rest << 64) | b.limb[static_cast<size_t>(i)];
        b.limb[static_cast<size_t>(i)] = static_cast<uint64_t>(current / 10);
        rest = current % 10;
    }
    while (b.size > 0 && b.limb[static_cast<size_t>(b.size - 1)] == 0) --b.size;
}
constexpr int BitLength(const Big& b) {
    uint64_t top = b.limb[static_cast<size_t>(b.size - 1)];
    int bits = (b.size - 1) * 64;
    while (top != 0) {
        ++bits;
        top >>= 1;
    }
    return bits;
}
// g = floor(b / 2^shift) + 1, for the shift that leaves 126 bits (negative: b × 2^-shift).
constexpr G LeadingPlusOne(const Big& b) {
    const int shift = BitLength(b) - 126;
    u128 value = 0;
    for (int j = 125; j >= 0; --j) {
        const int bit = shift + j;
        const bool set = bit >= 0 && ((b.limb[static_cast<size_t>(bit / 64)] >> (bit % 64)) & 1) != 0;
        value = (value << 1) | (set ? 1u : 0u);
    }
    value += 1;
    return {static_cast<uint64_t>(value >> 63), static_cast<uint64_t>(value) & kMask63};
}
constexpr std::array<G, kKMax - kKMin + 1> MakeTable() {
    std::array<G, kKMax - kKMin + 1> table{};
    Big power;  // 10^e
    power.limb[0] = 1;
    power.size = 1;
    for (int e = 0; e <= -kKMin; ++e) {
        if (e > 0) MultiplyBy10(power);
        table[static_cast<size_t>(-e - kKMin)] = LeadingPlusOne(power);
    }
    Big inverse;  // 2^1150 / 10^m
    inverse.limb[1150 / 64] = uint64_t{1} << (1150 % 64);
    inverse.size = 1150 / 64 + 1;
    for (int m = 1; m <= kKMax; ++m) {
        DivideBy10(inverse);
        table[static_cast<size_t>(m - kKMin)] = LeadingPlusOne(inverse);
    }
    return table;
}
constexpr std::array<G, kKMax - kKMin + 1> kG = MakeTable();

// floor(e × log10(2)), floor(log10(3/4 × 2^e)) and floor(e × log2(10)), exact
// over the exponents of doubles (the paper's integer approximations).
constexpr int FloorLog10Pow2(int e) { return static_cast<int>((int64_t{e} * 661971961083) >> 41); }
constexpr int FloorLog10ThreeQuartersPow2(int e) {
    return static_cast<int>((int64_t{e} * 661971961083 - 274743187321) >> 41);
}
constexpr int FloorLog2Pow10(int e) { return static_cast<int>((int64_t{e} * 913124641741) >> 38); }

// Round to odd of cp × g / 2^127 (the paper's r_o').
uint64_t RoundToOdd(const G& g, uint64_t cp) {
    const auto x1 = static_cast<uint64_t>((static_cast<u128>(g.lo) * cp) >> 64);
    const u128 y = static_cast<u128>(g.hi) * cp;
    const uint64_t z = (static_cast<uint64_t>(y) >> 1) + x1;
    const uint64_t vbp = static_cast<uint64_t>(y >> 64) + (z >> 63);
    return vbp | (((z & kMask63) + kMask63) >> 63);
}

// Drops trailing zeros without dividing: with i the inverse of 5 modulo 2^64,
// rotr(x × i, 1) is x / 10 when ten divides x and above (2^64 - 1) / 10
// otherwise.
ShortestDecimal Trimmed(uint64_t digits, int exponent) {
    constexpr uint64_t kInverseOf5 = 0xCCCCCCCCCCCCCCCDull;
    for (;;) {
        const uint64_t tenth = std::rotr(digits * kInverseOf5, 1);
        if (tenth > UINT64_MAX / 10) return {digits, exponent};
        digits = tenth;
        ++exponent;
    }
}

// c × 2^q; dk is -1 where c was scaled by ten (the two smallest subnormals).
ShortestDecimal ToDecimal(int q, uint64_t c, int dk) {
    const uint64_t out = c & 1;  // an odd c excludes the interval's ends
    const uint64_t cb = c << 2;
    const uint64_t cbr = cb + 2;
    uint64_t cbl;
    int k;
    if (c != kCMin || q == kQMin) {
        cbl = cb - 2;
        k = FloorLog10Pow2(q);
    } else {
        cbl = cb - 1;  // at a power of two the interval below is half as wide
        k = FloorLog10ThreeQuartersPow2(q);
    }
    const int h = q + FloorLog2Pow10(-k) + 2;
    const G& g = kG[static_cast<size_t>(k - kKMin)];
    const uint64_t vb = RoundToOdd(g, cb << h);
    const uint64_t vbl = RoundToOdd(g, cbl << h);
    const uint64_t vbr = RoundToOdd(g, cbr << h);

    // Of two neighbours u < w that both read back, whether u is the closer
    // one (on a tie, whether it is even: last is u or its tenth).
    const auto lowerIsCloser = [vb](uint64_t u, uint64_t w, uint64_t last) {
        const auto cmp = static_cast<int64_t>(vb - ((u + w) << 1));
        return (cmp < 0) | ((cmp == 0) & ((last & 1) == 0));
    };
    const uint64_t s = vb >> 2;
    if (s >= 10) {
        // One digit fewer: the multiples of ten around s, as their tenths.
        // (The paper starts at 100, as Java wants two digits at least; the
        // shortest form of the smallest subnormals has one.)
        const uint64_t tenth = s / 10;
        const uint64_t sp10 = tenth * 10;
        const uint64_t tp10 = sp10 + 10;
        const bool upin = vbl + out <= sp10 << 2;
        const bool wpin = (tp10 << 2) + out <= vbr;
        if (upin != wpin) return Trimmed(upin ? tenth : tenth + 1, k + dk + 1);
        if (upin) {  // only where s has two digits
            return Trimmed(tenth + uint64_t{!lowerIsCloser(sp10, tp10, tenth)}, k + dk + 1);
        }
    }
    // s or s + 1, chosen without a branch: which one wins is as good as
    // random on real data. (Choosing the digit count that way too measured
    // slower: that branch goes mostly one way.)
    const uint64_t t = s + 1;
    const bool uin = vbl + out <= s << 2;
    const bool win = (t << 2) + out <= vbr;
    const bool useS = (uin & !win) | ((uin == win) & lowerIsCloser(s, t, s));
    return Trimmed(t - uint64_t{useS}, k + dk);
}

}  // namespace

ShortestDecimal ShortestDecimal::Of(double positive) {
    uint64_t bits;
    std::memcpy(&bits, &positive, sizeof bits);
    const uint64_t t = bits & (kCMin - 1);
    const auto bq = static_cast<int>((bits >> 52) & 0x7FF);
    if (bq == 0) return t < 3 ? ToDecimal(kQMin, 10 * t, -1) : ToDecimal(kQMin, t, 0);  // subnormal
    const int mq = -kQMin + 1 - bq;  // -q
    const uint64_t c = kCMin | t;
    if (mq > 0 && mq < 53) {
        // An integer below 2^53 is its own shortest form.
        const uint64_t f = c >> mq;
        if (f << mq == c) return Trimmed(f, 0);
    }
    return ToDecimal(-mq, c, 0);
}

}  // namespace Quellix::Ostrel
