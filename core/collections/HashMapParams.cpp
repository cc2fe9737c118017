/*
 * Turns a wanted number of entries into a prime bucket count, and a bucket count into the entries
 * it may hold. Sizes found by search pass through Primes with this record's HashPrime, the same
 * factor CalcJump multiplies by, so the two must stay matched. StoredSize is the current choice
 * and never falls below MinSize once the constructor has set both.
 */
#include "core/collections/HashMapParams.h"

#include <algorithm>
#include <cmath>

#include "core/collections/Primes.h"

namespace Quellix::Ostrel {

namespace {

// Float to int32 truncates toward zero; quotients beyond int32 do not occur in
// practice and are clamped rather than left undefined.
int32_t TruncToInt(double value) {
    // The negated test also catches NaN, which fails every ordered comparison and so must not
    // reach the cast.
    if (!(value > -2147483648.0)) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

HashMapParams::HashMapParams(int32_t initialCapacity, float loadFactor, bool isFixed, int32_t hashPrime)
    : LoadFactor(std::clamp(loadFactor, LOADFACTOR_MIN, LOADFACTOR_MAX)),
      HashPrime(Primes::NearestTo(hashPrime & 0x7FFFFFFF)),
      GrowFactor(isFixed ? 1.0f : GROWFACTOR_DEFAULT) {
    // LoadFactor is already clamped here: 10 entries at 0.72 give 13.9, cut to 13, and the first
    // table prime from there is 17.
    MinSize = StoredSize =
        Primes::NextHashableSize(TruncToInt(static_cast<float>(initialCapacity) / LoadFactor), HashPrime, 0);
}

HashMapParams::HashMapParams(int32_t capacity)
    : HashMapParams(capacity, LOADFACTOR_DEFAULT, false, HASHPRIME_DEFAULT) {}

const HashMapParams& HashMapParams::Default() {
    static const HashMapParams instance(USERCAPACITY_DEFAULT, LOADFACTOR_DEFAULT, false, HASHPRIME_DEFAULT);
    return instance;
}

int32_t HashMapParams::CalcLoadLimit(int32_t internalSize) const {
    const float limit = LoadFactor * static_cast<float>(internalSize) + 0.5f;
    return TruncToInt(limit);
}

int32_t HashMapParams::CalcInternalSize(int32_t loadLimit) const {
    const int32_t size = Primes::NextHashableSize(TruncToInt(static_cast<float>(loadLimit) / LoadFactor), HashPrime, 0);
    return std::max(size, MinSize);
}

int32_t HashMapParams::StoreLoadLimit(int32_t loadLimit) { return StoredSize = CalcInternalSize(loadLimit); }

int32_t HashMapParams::StoreInternalSize(int32_t internalSize) { return StoredSize = std::max(internalSize, MinSize); }

int32_t HashMapParams::ResetStoredSize() { return StoredSize = MinSize; }

int32_t HashMapParams::CalcJump(int32_t hash31, int32_t size) const {
    const auto product = static_cast<uint32_t>(hash31) * static_cast<uint32_t>(HashPrime);
    // The step lies in 1 to size - 1, so a prime size shares no factor with it and the probe
    // reaches every bucket before repeating.
    return static_cast<int32_t>((product & 0x7FFFFFFFu) % static_cast<uint32_t>(size - 1)) + 1;
}

int32_t HashMapParams::CalcNextSize(int32_t prevSize, int32_t maxSize) const {
    if (IsFixedSize()) return prevSize;
    if (TruncToInt(static_cast<float>(maxSize) / GrowFactor) < prevSize) return maxSize;
    // Increment 1 goes one table entry past the first fit: 17 doubles to 34, passes 37 and gives
    // 47.
    return Primes::NextHashableSize(TruncToInt(GrowFactor * static_cast<float>(prevSize)), HashPrime, 1);
}

}  // namespace Quellix::Ostrel
