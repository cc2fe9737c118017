/*
 * Draws a histogram's box, labels and graphs through MeGUI, back to front. DrawOnGUI narrows the
 * rectangle step by step, first for the outline and then for the label column, and what remains is
 * the area both graphs share. The two line methods choose a vertical range and leave the walk
 * through the ring to DrawSeries. Text goes through MeGUI's shared scratch string, so each label
 * is drawn before the next number is formatted.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "base/NumberFormat.h"
#include "core/overlay/Colors.h"
#include "core/overlay/MeGUI.h"
#include "core/samplers/Histogram.h"
#include "core/text/Strings.h"

namespace Quellix::Ostrel {

namespace {

void Number(std::string& text, float value, std::string_view format) {
    text.clear();
    base::AppendNumber(text, value, format, Strings::InvariantFormatter());
}

}  // namespace

void Histogram::DrawOnGUI(engine::Rect rect, engine::Color32 line, engine::Color32 background, int32_t flags) const {
    if (flags == None) return;  // every overlay pass is a repaint
    float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    if ((flags & Background) != 0) {
        // The fill is more transparent than the given background (alpha 219 becomes 179), while
        // the outline keeps the background's hue at the line colour's brightness. The inset below
        // keeps the graph inside that outline.
        MeGUI::DrawBox(rect, Colors::AlphaWash(background), Colors::WithValue(background, Colors::Value(line)), 0.0f);
        x += 1.0f;
        y += 1.0f;
        w -= 2.0f;
        h -= 2.0f;
    }
    // An empty histogram still shows its box, but there is no newest sample to read below.
    if (m_Length == 0) return;
    if ((flags & (MeanLabel | StdDevLabel)) != 0) {
        // Sets aside a column of 30 units at the right for the mean and deviation labels.
        w -= 30.0f;
        engine::Color32 separator = line;
        separator.a = 76;
        MeGUI::DrawLine({x + w, y}, {x + w, y + h}, separator);
    }

    // The colour and the style's alignment are shared by all MeGUI callers, so both are put back
    // at the end.
    const engine::Color32 savedColor = MeGUI::GUIColor();
    MeGUI::Style& style = MeGUI::TextStyle();
    std::string& text = MeGUI::Scratch();
    const float lineHeight = MeGUI::LineHeight();

    MeGUI::GUIColor() = engine::Color32(line.r, line.g, line.b, 127);
    if ((flags & CeilLabel) != 0) {
        Number(text, m_Ceiling, "F0");
        MeGUI::Label({x + 2.0f, y + 2.0f, 30.0f, lineHeight}, text, style);
    }
    if ((flags & FloorLabel) != 0) {
        Number(text, m_Floor, "F0");
        MeGUI::Label({x + 2.0f, y + h - (lineHeight + 2.0f), 30.0f, lineHeight}, text, style);
    }

    MeGUI::GUIColor() = line;
    const MeGUI::Alignment savedAlignment = style.alignment;
    style.alignment = MeGUI::Alignment::MiddleCenter;
    const Sample& newest = Newest();
    if ((flags & MeanLabel) != 0) {
        Number(text, newest.Mean, newest.Mean < 10.0f ? "0.#" : "F0");
        float ty = y + 0.325f * h - 0.5f * lineHeight;
        // Without a deviation label to share the column, the mean moves down from 0.325 to 0.495
        // of the height, close to the middle.
        if ((flags & StdDevLabel) == 0) ty += 0.17f * h;
        MeGUI::Label({x + w + 2.0f, ty, 30.0f, 1.0f}, text, style);
    }
    const engine::Rect bounds{x, y, w, h};
    if ((flags & MeanGraph) != 0) {
        MeGUI::BeginLineGL(line);
        DrawMeanLine(bounds);
        MeGUI::EndGL();
    }
    // Darkens the deviation's line and label to set them apart from the mean, so this has to come
    // after the mean is drawn. A green of 170 becomes 93.
    if ((flags & (MeanGraph | MeanLabel)) != 0) line = Colors::MultValue(line, 0.55f);
    if ((flags & StdDevLabel) != 0) {
        MeGUI::GUIColor() = line;
        Number(text, newest.StdDev, newest.StdDev < 90.0f ? "F1" : "F0");
        float ty = y + h - 0.325f * h;
        if ((flags & MeanLabel) == 0) ty -= 0.17f * h;
        MeGUI::Label({x + w + 2.0f, ty, 30.0f, 1.0f}, text, style);
    }
    if ((flags & StdDevGraph) != 0) {
        MeGUI::BeginLineGL(line);
        DrawStdDevLine(bounds);
        MeGUI::EndGL();
    }
    style.alignment = savedAlignment;
    MeGUI::GUIColor() = savedColor;
}

// Adds vertices from the newest sample at the right edge back to older ones, so the caller must
// have a line strip open. Size() must not be 0 when count is above 0.
void Histogram::DrawSeries(engine::Rect bounds, int32_t count, float bottom, float span, float Sample::*value) const {
    const int32_t size = Size();
    // The step comes from the ring size, not the count, so a partly filled ring covers only the
    // right part of the bounds.
    const float step = size > 1 ? bounds.width / static_cast<float>(size - 1) : 0.0f;
    int32_t slot = m_Next;
    for (int32_t k = 0; k < count; ++k) {
        // Steps back before reading; adding the size first keeps the remainder from going
        // negative: slot 0 of 40 leads to 39.
        slot = (slot - 1 + size) % size;
        float c = (m_Samples[static_cast<size_t>(slot)].*value - bottom) / span;
        // Values outside the range are held at the bottom or top edge instead of being drawn
        // beyond the bounds.
        if (c < 1e-6f) c = 0.0f;
        if (c > 1.0f - 1e-6f) c = 1.0f;
        MeGUI::Vertex(bounds.x + bounds.width - step * static_cast<float>(k),
                      bounds.y + bounds.height - bounds.height * c, 0.0f);
    }
}

void Histogram::DrawMeanLine(engine::Rect bounds) const {
    // A span of at least 1 avoids dividing by zero when ceiling and floor are equal.
    DrawSeries(bounds, m_Length, m_Floor, std::max(m_Ceiling - m_Floor, 1.0f), &Sample::Mean);
}

void Histogram::DrawStdDevLine(engine::Rect bounds) const {
    // Until the ring is full the oldest sample is left out, so 10 samples give 9 points and a
    // single one gives none.
    const int32_t count = m_Length < Size() ? m_Length - 1 : m_Length;
    if (count < 1) return;
    // Leaves a margin around the extremes: deviations from 2.3 to 4 are drawn on a range from 2 to
    // 4.6.
    const float bottom = std::max(m_MinStdDev / 1.15f, 0.0f);
    const float span = std::max(m_MaxStdDev * 1.15f, 1.0f) - bottom;
    DrawSeries(bounds, count, bottom, span, &Sample::StdDev);
}

}  // namespace Quellix::Ostrel
