#pragma once
// A ring of per-period means and deviations with a self-adjusting vertical
// range. Values given within one period are gathered in a bucket; the first
// value after the period closes it into the next ring slot and opens the
// next bucket. The debug overlay draws it.

#include <cstdint>
#include <vector>

#include "core/time/TimeInterval.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Quellix::Ostrel {

class Histogram {
public:
    struct Sample {
        float Mean = 0.0f;
        float StdDev = 0.0f;

        void Collect(const std::vector<float>& bucket);
        void Collect(float value) {
            Mean = value;
            StdDev = 0.0f;
        }
        void Collect(float value, const Sample& prev);
    };

    // What DrawOnGUI draws.
    enum Draw : int32_t {
        None = 0,
        Background = 1,
        MeanGraph = 2,
        MeanLabel = 4,
        StdDevGraph = 8,
        StdDevLabel = 16,
        CeilLabel = 32,
        FloorLabel = 64,
        Mean = MeanGraph | MeanLabel,
        StdDev = StdDevGraph | StdDevLabel,
        Graph = MeanGraph | StdDevGraph,
        Label = MeanLabel | StdDevLabel,
        RangeLabels = CeilLabel | FloorLabel,
        Default = Background | MeanGraph | MeanLabel | CeilLabel | FloorLabel,
        Everything = 255,
    };

    // Half-second periods, 60 slots.
    Histogram();
    // A period below one tick becomes one frame.
    Histogram(TimeInterval samplePeriod, int32_t maxSamples);

    void SamplePeriod(TimeInterval period) { m_Period = period; }
    // At least 1; keeps the slots of the lowest indices that fit.
    void MaxSampleCount(int32_t count);
    void Ceiling(float value);
    void Floor(float value);
    float Ceiling() const { return m_Ceiling; }
    float Floor() const { return m_Floor; }
    int32_t Length() const { return m_Length; }
    int32_t Size() const { return static_cast<int32_t>(m_Samples.size()); }
    // The newest filled slot (the ring must hold one).
    const Sample& Newest() const;

    void SampleValue(float value);
    // Refits the range to the slots, leaving out the `skipFirst` oldest.
    void RecalulateHeight(int32_t skipFirst);

    // Drawing (the overlay's): only on repaint events.
    void DrawOnGUI(engine::Rect screenRect, engine::Color line, engine::Color background, int32_t flags) const;
    void DrawMeanLine(engine::Rect bounds) const;
    void DrawStdDevLine(engine::Rect bounds) const;

    float LastSample = 0.0f;

private:
    bool ShouldAggregate(float value);
    // Calls `vertex` for `count` slots from the newest backwards.
    template <class F>
    void WalkNewestFirst(int32_t count, F&& vertex) const;

    std::vector<float> m_SampleBucket;
    TimeInterval m_Period;
    float m_Ceiling = 1.0f;
    float m_Floor = 0.0f;
    float m_MinStdDev = 0.0f;
    float m_MaxStdDev = 0.0f;
    std::vector<Sample> m_Samples;
    int64_t m_LastSampledAt = 0;
    bool m_EverSampled = false;  // a clock reading of 0 is a time like any other
    int32_t m_Next = 0;
    int32_t m_Length = 0;
};

}  // namespace Quellix::Ostrel
