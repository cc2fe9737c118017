/*
 * Passes canvas calls on to the engine's debug GUI, screen and input, holding no state of its own.
 * Pointer positions are turned over vertically on the way in, so that they share the top-left
 * origin of the drawing calls.
 */
#include "core/overlay/GuiCanvas.h"

#include "engine/application/Screen.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"

namespace Quellix::Ostrel {

engine::Vector2 DebugGuiCanvas::ScreenSize() const {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

float DebugGuiCanvas::LineHeight() const { return engine::DebugGui::LineHeight(); }

engine::Vector2 DebugGuiCanvas::TextSize(const std::string& text) const { return engine::DebugGui::TextSize(text); }

GuiCanvas::Pointer DebugGuiCanvas::PointerNow() const {
    // Taking y from the screen height turns it over: on a screen 1080 high, a mouse at y 1000 is
    // reported at y 80.
    const engine::Vector2 mouse = engine::Input::mousePosition();
    // The input's origin is the bottom-left.
    return {
        engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButtonUp(0), {mouse.x, ScreenSize().y - mouse.y}};
}

void DebugGuiCanvas::Text(engine::Vector2 at, const std::string& text, engine::Color32 color) {
    const engine::Vector2 size = TextSize(text);
    // The label's rectangle is one pixel larger than the measured text in both directions.
    engine::DebugGui::Label(engine::Rect(at.x, at.y, size.x + 1.0f, size.y + 1.0f), text, color);
}

void DebugGuiCanvas::Line(engine::Vector2 from, engine::Vector2 to, engine::Color32 color) {
    engine::DebugGui::DrawLine(from, to, color);
}

void DebugGuiCanvas::Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color32 color) {
    engine::DebugGui::DrawTriangle(a, b, c, color);
}

}  // namespace Quellix::Ostrel
