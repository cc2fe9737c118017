/*
 * Gathers values in a bucket until a period has passed, then reduces the bucket to a mean and a
 * deviation in the next ring slot. SampleValue drives this: ShouldAggregate watches the clock and
 * fills the bucket, and Sample::Collect reduces it. m_Next is the slot to write next and m_Length
 * the number filled; the newest and oldest slots are found from these two.
 */
#include "core/samplers/Histogram.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Exceptions.h"
#include "engine/time/Stopwatch.h"

namespace Quellix::Ostrel {

namespace {

// The monotonic clock in 100 ns ticks.
int64_t ClockTicks() { return engine::Stopwatch::GetTimestamp() / (engine::Stopwatch::Frequency / 10'000'000); }

// The % operator keeps the sign of its left side, so -1 in a ring of 60 is lifted to 59.
int32_t Modulo(int32_t value, int32_t size) { return ((value % size) + size) % size; }

}  // namespace

// The bucket must hold a value, as an empty one would divide by zero; SampleValue refills it right
// after clearing. For 2 and 4 the mean is 3, s is 2 and the deviation 1.
void Histogram::Sample::Collect(const std::vector<float>& bucket) {
    const auto n = static_cast<float>(bucket.size());
    float sum = 0.0f;
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) sum += *it;
    Mean = sum / n;
    float s = 0.0f;
    for (const float x : bucket) s += (x - Mean) * (x - Mean);
    StdDev = s * s < 1e-12f ? 0.0f : std::sqrt(s / n);
}

void Histogram::Sample::Collect(float value, const Sample& prev) {
    Mean = value;
    const float d = std::fabs(value - prev.Mean);
    StdDev = prev.StdDev > 0.0f ? (prev.StdDev + d) / 2.0f : d;
}

Histogram::Histogram() : Histogram(TimeInterval::OfTicks(5'000'000), 60) {}

Histogram::Histogram(TimeInterval samplePeriod, int32_t maxSamples)
    : m_Period(samplePeriod.Ticks < 1 ? TimeInterval::Frame : samplePeriod) {
    if (maxSamples < 1) throw base::ArgumentOutOfRangeException("maxSamples");
    m_Samples.resize(static_cast<size_t>(maxSamples));
}

void Histogram::MaxSampleCount(int32_t count) {
    if (count < 1) throw base::ArgumentOutOfRangeException("MaxSampleCount");
    if (count == Size()) return;
    m_Samples.resize(static_cast<size_t>(count));  // keeps the lowest indices
    m_Next %= count;
    m_Length = std::min(m_Length, count);
}

void Histogram::Ceiling(float value) {
    if (m_Ceiling < m_Floor) m_Floor = value - std::fabs(m_Ceiling - m_Floor);
    m_Ceiling = value;
}

void Histogram::Floor(float value) {
    if (value > m_Ceiling) m_Ceiling = value + std::fabs(m_Ceiling - m_Floor);
    m_Floor = value;
}

const Histogram::Sample& Histogram::Newest() const {
    return m_Samples[static_cast<size_t>(Modulo(m_Next - 1, Size()))];
}

bool Histogram::ShouldAggregate(float value) {
    const int64_t now = ClockTicks();
    if (!m_EverSampled) {
        m_EverSampled = true;
        m_LastSampledAt = now;
        m_SampleBucket.push_back(value);
        LastSample = value;
        return false;
    }
    if (now - m_LastSampledAt >= m_Period.Ticks) {
        // The period restarts at this value and not at the missed boundary, so a long gap closes
        // one slot, not several.
        m_LastSampledAt = now;
        return true;
    }
    m_SampleBucket.push_back(value);
    return false;
}

void Histogram::SampleValue(float value) {
    if (!ShouldAggregate(value)) return;
    Sample& slot = m_Samples[static_cast<size_t>(m_Next)];
    slot.Collect(m_SampleBucket);
    m_SampleBucket.clear();
    m_SampleBucket.push_back(value);
    LastSample = slot.Mean;
    m_Next = (m_Next + 1) % Size();
    m_Length = std::min(m_Length + 1, Size());
}

void Histogram::RecalulateHeight(int32_t skipFirst) {
    m_MaxStdDev = 1.0f;
    m_MinStdDev = m_Ceiling;
    const int32_t n = m_Length - skipFirst;
    if (n <= 0) return;
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    float sumMeans = 0.0f;
    float sumDevs = 0.0f;
    // The oldest slot that counts: in a full ring of 60 with m_Next at 5, skipping 2 gives 5 - 60
    // + 2 = -53, which wraps to 7.
    const int32_t first = Modulo(m_Next - m_Length + skipFirst, Size());
    for (int32_t k = 0; k < n; ++k) {
        const Sample& slot = m_Samples[static_cast<size_t>((first + k) % Size())];
        if (slot.Mean < lo) {
            lo = slot.Mean;
        } else if (slot.Mean > hi) {
            hi = slot.Mean;
        }
        if (slot.StdDev > m_MaxStdDev) {
            m_MaxStdDev = slot.StdDev;
        } else if (slot.StdDev < m_MinStdDev) {
            m_MinStdDev = slot.StdDev;
        }
        sumMeans += slot.Mean;
        sumDevs += slot.StdDev;
    }
    const float m = sumMeans / static_cast<float>(n);
    const float s = sumDevs / static_cast<float>(n);
    // With a mean of 50 and an average deviation of 4, extremes beyond 38 and 62 are cut, so that
    // a spike stretches the range less.
    if (s > 2.0f) {
        lo = std::max(lo, m - 3.0f * s);
        hi = std::min(hi, m + 3.0f * s);
    }
    if (hi - lo < 1.5f) {
        m_Floor = m - 1.0f;
        m_Ceiling = m + 1.0f;
    } else if (lo < m_Floor || hi + s < m_Ceiling || m_Floor < lo - s || hi > m_Ceiling) {
        // Reached when an extreme lies outside the range or more than s inside it; otherwise the
        // range stays. Means from 10 to 30 around 20 give h = 12 and a range of 8 to 32.
        const float h = 0.6f * (hi - lo);
        m_Floor = m - h;
        m_Ceiling = m + h;
    }
    // The range is widened last, so LastSample fits even when the cut above left it out.
    if (LastSample < m_Floor) {
        m_Floor = LastSample - (s + 1.0f);
    } else if (LastSample > m_Ceiling) {
        m_Ceiling = LastSample + s + 1.0f;
    }
}

}  // namespace Quellix::Ostrel
