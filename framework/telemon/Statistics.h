#pragma once
// The statistics of one profiler counter: the overall samples (and, when
// enabled, a span of them) with count, maximum and sum, and a ring of the
// newest samples for the deviation; shown in the counter's unit (memory in
// MB, times in ms).

#include <cstdint>
#include <string>
#include <vector>

namespace Quellix::Telemon {

enum class ProfilerMarkerDataUnit : std::int32_t {
    Undefined = 0,
    TimeNanoseconds = 1,
    Bytes = 2,
    Count = 3,
    Percent = 4
};

struct DisplayNumerics {
    std::int32_t average = 0;
    std::int32_t maximum = 0;
    std::int32_t deviation = 0;
};

struct SampleStats {
    static constexpr double MILLION = 1'000'000.0;
    static constexpr double THOUSAND = 1'000.0;

    std::int32_t sampleCount = 0;
    double max = 0;
    double sum = 0;
    std::int32_t index = 0;

    void Record(double value);
    double Average() const;
    // Of the newest min(ring size, count) values the ring holds; 0 below two samples.
    double Stdev(const std::vector<double>& samples) const;
    DisplayNumerics DisplayNumericsConversion(ProfilerMarkerDataUnit unit, const std::vector<double>& samples) const;
    static std::int32_t ConvertNumericForDisplay(ProfilerMarkerDataUnit unit, double value);
};

class Statistics {
public:
    Statistics(std::int32_t maxSampleCount, ProfilerMarkerDataUnit unit);

    void Record(double value);
    double LastSample() const { return _lastSample; }
    // The converted last sample, then average, maximum and deviation of the overall and the span statistics.
    std::string DisplayString() const;
    std::string ToString() const;

    SampleStats overallStats;
    SampleStats spanStats;
    ProfilerMarkerDataUnit unit;
    bool spanSampleEnabled = false;

private:
    double _lastSample = 0;
    std::vector<double> _samples;
};

}  // namespace Quellix::Telemon
