#pragma once
// The on-screen performance graph: samples one value a frame (the frame
// rate, the system memory in use, or a value code supplies) into a
// histogram, refits its range at intervals, and draws it in GUI units
// scaled to a reference screen. A tap on the graph toggles the deviation
// line and label. Settings that cannot draw switch it off.

#include <cstdint>
#include <functional>

#include "base/FieldTable.h"
#include "core/components/Qomponent.h"
#include "core/overlay/Colors.h"
#include "core/samplers/Histogram.h"
#include "core/time/TimeInterval.h"
#include "core/time/TimeIntervalField.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Quellix::Ostrel {

class PerfGUI : public Qomponent {
public:
    enum class SampleType : int32_t { FPS = 0, RAM = 1, Custom = 2 };
    using Getter = std::function<float()>;

    const Histogram& Graph() const { return m_Graph; }
    SampleType Type() const { return m_SampleType; }
    void Type(SampleType type) { m_SampleType = type; }
    // A getter makes the type Custom; none leaves the type and samples 0.
    void SetCustomSampler(Getter sampler);

    float GetSample() const;
    bool CheckCanDraw() const;
    // The graph takes the ring size, range and period.
    void ApplySettings();

    int32_t m_DrawOptions = Histogram::Default;
    engine::Rect m_Placement{8.0f, 8.0f, 180.0f, 60.0f};
    engine::Color32 m_Background = Colors::Background;
    engine::Color32 m_Line = Colors::Success;
    // 0 turns refitting off.
    TimeInterval m_AutosizeInterval = TimeInterval::OfTicks(16'000'000);
    engine::Vector2 m_ReferenceScreenSize{362.0f, 643.0f};
    SampleType m_SampleType = SampleType::FPS;
    int32_t m_MaxSampleCount = 40;
    int32_t m_InitialCeiling = 75;
    int32_t m_InitialFloor = 15;
    TimeInterval m_SamplePeriod = TimeInterval::OfTicks(7'500'000);
    TimeInterval m_CountdownAutosize = TimeInterval::Zero;

protected:
    void OnEnable() override;
    void Update() override;
    void OnGUI() override;

private:
    Histogram m_Graph;
    Getter m_CustomSampleGetter = [] { return 0.0f; };
};

// The editor data; the countdown and the graph are run-time state.
VORNAK_FIELD_TABLE(PerfGUI, VORNAK_FIELD(m_DrawOptions), VORNAK_FIELD(m_Placement), VORNAK_FIELD(m_Background),
                   VORNAK_FIELD(m_Line), VORNAK_FIELD(m_AutosizeInterval), VORNAK_FIELD(m_ReferenceScreenSize),
                   VORNAK_FIELD(m_SampleType), VORNAK_FIELD(m_MaxSampleCount), VORNAK_FIELD(m_InitialCeiling),
                   VORNAK_FIELD(m_InitialFloor), VORNAK_FIELD(m_SamplePeriod))

}  // namespace Quellix::Ostrel
