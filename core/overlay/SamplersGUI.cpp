/*
 * Draws one row of text for each ready sampler, stacked upwards from the bottom of the screen. The
 * row number passes through DoGUILine, which returns it unchanged for a skipped sampler, so no
 * gaps appear.
 */
#include <string>

#include "base/NumberFormat.h"
#include "core/overlay/MeGUI.h"
#include "core/samplers/RuntimeSamplers.h"
#include "core/text/RecycledStringBuilder.h"

namespace Quellix::Ostrel {

void RuntimeSamplers::DebugDrawOnGUI() const {
    int32_t line = 1;
    for (const std::shared_ptr<CoarseSampler>& sampler : AllSamplers()) line = DoGUILine(*sampler, line);
}

int32_t RuntimeSamplers::DoGUILine(const CoarseSampler& sampler, int32_t line) {
    if (!sampler.IsReady()) return line;
    double max = 0, min = 0, mean = 0, stdev = 0;
    sampler.Report(max, min, mean, stdev, 1048576.0);
    RecycledStringBuilder bob(sampler.Stat);
    std::string& text = bob.Builder();
    // The engine exposes no device culture: the invariant one stands for it.
    const auto append = [&text](std::string_view label, double value) {
        text += label;
        base::AppendNumber(text, value, "F1");
    };
    append(": max=", max);
    append(", min=", min);
    append(", mean=", mean);
    append(", stdev=", stdev);
    const engine::Vector2 screen = MeGUI::ScreenSize();
    // The first row drawn, whichever sampler it belongs to, sets the scale from its own text.
    if (line == 1) {
        MeGUI::ScaleAroundPivot(MeGUI::CalcContentScale(text, &MeGUI::TextStyle(), 0.85f), {5.0f, screen.y - 5.0f});
    }
    // On a screen 1080 high, row 1 starts at 1051 and row 2 at 1027; 22 of each 24 are label.
    MeGUI::Label({5.0f, screen.y - 5.0f - 24.0f * static_cast<float>(line), screen.x - 10.0f, 22.0f}, text,
                 MeGUI::TextStyle());
    return line + 1;
}

}  // namespace Quellix::Ostrel
