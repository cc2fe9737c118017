/*
 * Feeds one sample to the graph per Update and draws it in OnGUI. Ring size, range and period are
 * copied to the graph by ApplySettings, so a later change to them needs another call, while
 * placement, colours and draw options are read at each draw.
 */
#include "core/overlay/PerfGUI.h"

#include <utility>

#include "core/log/Qonsole.h"
#include "core/overlay/AABBs.h"
#include "core/overlay/MeGUI.h"
#include "core/samplers/RuntimeSamplers.h"
#include "engine/time/Time.h"

namespace Quellix::Ostrel {

void PerfGUI::SetCustomSampler(Getter sampler) {
    if (sampler) {
        m_SampleType = SampleType::Custom;
        m_CustomSampleGetter = std::move(sampler);
    } else {
        // A getter that returns 0 takes the place of an empty one, which would throw when called.
        m_CustomSampleGetter = [] { return 0.0f; };
    }
}

float PerfGUI::GetSample() const {
    switch (m_SampleType) {
        // Unscaled time keeps the rate independent of the game's time scale: a frame of 0.02 s
        // gives 50.
        case SampleType::FPS: return 1.0f / engine::Time::unscaledDeltaTime();
        case SampleType::RAM: {
            float mebibytes = 0.0f;
            // A failed reading repeats the last sample, so the graph does not drop to 0.
            return RuntimeSamplers::SampleSystemRAM(mebibytes) ? mebibytes : m_Graph.LastSample;
        }
        case SampleType::Custom: return m_CustomSampleGetter();
    }
    return 0.0f;
}

bool PerfGUI::CheckCanDraw() const {
    return m_DrawOptions != Histogram::None && m_MaxSampleCount >= 1 && m_SamplePeriod.Ticks >= 1 &&
           !Colors::IsClear(m_Line) && !AABBs::ApproximatelyZero(m_Placement);
}

void PerfGUI::ApplySettings() {
    m_Graph.MaxSampleCount(m_MaxSampleCount);
    m_Graph.Ceiling(static_cast<float>(m_InitialCeiling));
    m_Graph.Floor(static_cast<float>(m_InitialFloor));
    m_Graph.SamplePeriod(m_SamplePeriod);
}

void PerfGUI::OnEnable() {
    if (!CheckCanDraw()) {
        Qonsole::Log("skipping FPS histogram due to configuration!", LogContext(*this));
        SetEnabled(false);
        return;
    }
    ApplySettings();
    m_CountdownAutosize = m_AutosizeInterval;
}

void PerfGUI::Update() {
    m_Graph.SampleValue(GetSample());
    if (m_AutosizeInterval.Ticks > 0) m_CountdownAutosize.DecrementFrame();
    if (m_CountdownAutosize.Ticks <= 0) {
        m_CountdownAutosize = m_AutosizeInterval;
        m_Graph.RecalulateHeight(1);
    }
}

void PerfGUI::OnGUI() {
    // Must come before the tap test and the drawing, as both take the placement in the units set
    // here.
    MeGUI::NormalizeGUIScale(m_ReferenceScreenSize);
    // Flipped before drawing, so the tap shows in the same pass.
    if (MeGUI::IsTapped(m_Placement)) m_DrawOptions ^= Histogram::StdDev;
    m_Graph.DrawOnGUI(m_Placement, m_Line, m_Background, m_DrawOptions);
}

}  // namespace Quellix::Ostrel
