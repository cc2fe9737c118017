/*
 * Accumulates the count, maximum and sum of a counter and turns them into rounded display figures
 * or plain text. Statistics::Record updates the totals first and then files the value in the ring
 * under the new count; Stdev walks back from the count, so both must keep the same slot rule.
 * Averages and maxima cover all values recorded, the deviation only those read from the ring.
 */
#include "framework/telemon/Statistics.h"

#include "base/Format.h"

#include <algorithm>
#include <cmath>

namespace Quellix::Telemon {
namespace {

// Rounds half up from zero upwards: 2.4 gives 2 and 2.5 gives 3. The result must fit 32 bits.
std::int32_t Rounded(double value) { return static_cast<std::int32_t>(value + 0.5); }

}  // namespace

void SampleStats::Record(double value) {
    ++sampleCount;
    max = std::max(max, value);
    sum += value;
}

double SampleStats::Average() const { return sampleCount == 0 ? 0.0 : sum / sampleCount; }

double SampleStats::Stdev(const std::vector<double>& samples) const {
    const auto size = static_cast<std::int32_t>(samples.size());
    if (sampleCount < 2 || size == 0) return 0.0;
    // With a ring of 4 and a count of 6, held is 4 and i from 0 to 3 reads slots 2, 1, 0, 3. With
    // a count of 3 it reads slots 3, 2, 1 and leaves out slot 0, which is not yet filled.
    const std::int32_t held = std::min(size, sampleCount);
    if (held < 2) return 0.0;
    // The value of count n sits in slot n mod size: the newest are the slots just before and at the count.
    const auto at = [&](std::int32_t i) { return samples[static_cast<std::size_t>((sampleCount - i) % size)]; };
    double mean = 0;
    for (std::int32_t i = 0; i < held; ++i) mean += at(i);
    mean /= held;
    double squares = 0;
    for (std::int32_t i = 0; i < held; ++i) squares += (at(i) - mean) * (at(i) - mean);
    return std::sqrt(squares / (held - 1));
}

DisplayNumerics SampleStats::DisplayNumericsConversion(ProfilerMarkerDataUnit unit,
                                                       const std::vector<double>& samples) const {
    const double average = Average();
    const double deviation = Stdev(samples);
    switch (unit) {
        case ProfilerMarkerDataUnit::Count: return {Rounded(average), Rounded(max), Rounded(deviation)};
        case ProfilerMarkerDataUnit::Percent:
            return {Rounded(average * 100), Rounded(max * 100), Rounded(deviation * 100)};
        case ProfilerMarkerDataUnit::TimeNanoseconds:
        case ProfilerMarkerDataUnit::Bytes:
            // The deviation is divided by a thousand only, so its figure is in a finer unit: a
            // deviation of 50,000 ns shows as 50, an average of 2,000,000 ns as 2.
            return {Rounded(average / MILLION), Rounded(max / MILLION), Rounded(deviation / THOUSAND)};
        default: return {};
    }
}

std::int32_t SampleStats::ConvertNumericForDisplay(ProfilerMarkerDataUnit unit, double value) {
    switch (unit) {
        case ProfilerMarkerDataUnit::TimeNanoseconds:
        case ProfilerMarkerDataUnit::Bytes: return Rounded(value / MILLION);
        case ProfilerMarkerDataUnit::Count: return Rounded(value);
        case ProfilerMarkerDataUnit::Percent: return Rounded(value * 100);
        default: return 0;
    }
}

// The ring has at least one slot because Record takes the count modulo its size; with just one
// slot the deviation stays 0.
Statistics::Statistics(std::int32_t maxSampleCount, ProfilerMarkerDataUnit unit)
    : unit(unit), _samples(static_cast<std::size_t>(std::max(1, maxSampleCount)), 0.0) {}

void Statistics::Record(double value) {
    overallStats.Record(value);
    if (spanSampleEnabled) spanStats.Record(value);
    // The count has already risen, so the first value goes to slot 1, or to slot 0 in a ring of
    // one.
    _samples[static_cast<std::size_t>(overallStats.sampleCount) % _samples.size()] = value;
    _lastSample = value;
}

std::string Statistics::DisplayString() const {
    const DisplayNumerics overall = overallStats.DisplayNumericsConversion(unit, _samples);
    const DisplayNumerics span = spanStats.DisplayNumericsConversion(unit, _samples);
    return base::Format("{0},{1},{2},{3},{4},{5},{6}", SampleStats::ConvertNumericForDisplay(unit, _lastSample),
                        overall.average, overall.maximum, overall.deviation, span.average, span.maximum,
                        span.deviation);
}

// Unlike DisplayString, this gives the figures unscaled and unrounded, in the unit in which they
// were recorded.
std::string Statistics::ToString() const {
    return base::Format("{0}|{1}|{2}|{3}|{4}|{5}", overallStats.Average(), overallStats.max,
                        overallStats.Stdev(_samples), spanStats.Average(), spanStats.max, spanStats.Stdev(_samples));
}

}  // namespace Quellix::Telemon
