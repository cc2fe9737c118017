/*
 * Turns labels and primitives given in GUI units into pixel calls on the current canvas. The
 * matrix, colour, text style, scratch text and half-built primitive are statics shared by all
 * callers, so a change to one lasts until someone sets it again. Vertices gather between BeginGL
 * and EndGL, which sends them out as lines or triangles. Set the matrix before drawing or testing
 * taps, since both read it at the time of the call.
 */
#include "core/overlay/MeGUI.h"

#include <utility>

#include "core/overlay/AABBs.h"
#include "core/overlay/Colors.h"

namespace Quellix::Ostrel {

namespace {

// Built on first use, so a canvas exists before anyone calls SetCanvas.
std::unique_ptr<GuiCanvas>& CanvasSlot() {
    static std::unique_ptr<GuiCanvas> canvas = std::make_unique<DebugGuiCanvas>();
    return canvas;
}

// The left and top edges count as inside, the right and bottom do not, so rectangles side by side
// never both claim a point.
bool Inside(engine::Rect r, engine::Vector2 p) {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

// Where the last press began, in GUI units under the matrix in force at that time.
engine::Vector2 s_LastTapStart;

}  // namespace

std::unique_ptr<GuiCanvas> MeGUI::SetCanvas(std::unique_ptr<GuiCanvas> canvas) {
    if (canvas == nullptr) canvas = std::make_unique<DebugGuiCanvas>();
    return std::exchange(CanvasSlot(), std::move(canvas));
}

GuiCanvas& MeGUI::Canvas() { return *CanvasSlot(); }

std::string& MeGUI::Scratch() {
    static std::string scratch = "fef";
    return scratch;
}

MeGUI::Style& MeGUI::TextStyle() {
    static Style style{Colors::White, false, true, Alignment::UpperLeft};
    return style;
}

MeGUI::Matrix& MeGUI::GUIMatrix() {
    static Matrix matrix;
    return matrix;
}

engine::Color32& MeGUI::GUIColor() {
    static engine::Color32 color = Colors::White;
    return color;
}

MeGUI::Primitive& MeGUI::Building() {
    static Primitive primitive;
    return primitive;
}

// Replaces the matrix rather than adding to it. The offset keeps the pivot in place: with pivot
// 100 and scale 2 it is -100, and 2 * 100 - 100 is 100 again.
void MeGUI::ScaleAroundPivot(engine::Vector2 scale, engine::Vector2 pivot) {
    // Uniform: the x scale.
    GUIMatrix() = Matrix{scale.x, {pivot.x * (1.0f - scale.x), pivot.y * (1.0f - scale.x)}};
}

engine::Vector2 MeGUI::CalcContentScale(const std::string& content, const Style* /*style*/, float widthFill) {
    const float needed = Canvas().TextSize(content).x;
    // A text 250 pixels wide, meant to fill half of a 1000-pixel screen, gives 2. Text without
    // width gives 1 instead of a division by zero.
    const float s = needed > 0.0f ? ScreenSize().x * widthFill / needed : 1.0f;
    return {s, s};
}

void MeGUI::NormalizeGUIScale(engine::Vector2 referenceSize, engine::Rect& screen) {
    const engine::Vector2 pixels = ScreenSize();
    const float w = pixels.x;
    const float h = pixels.y;
    float s = 1.0f;
    // When one is portrait and the other is not, the reference's height is fitted to the screen's
    // height; otherwise width is fitted to width. A 362 by 643 reference on a 1920 by 1080 screen
    // gives scale 1080 / 643, about 1.68, and a GUI space about 1143 by 643.
    if ((w < h) != (referenceSize.x < referenceSize.y)) {
        screen = engine::Rect(0, 0, referenceSize.y * w / h, referenceSize.y);
        s = h / referenceSize.y;
    } else {
        screen = engine::Rect(0, 0, referenceSize.x, referenceSize.x * h / w);
        s = w / referenceSize.x;
    }
    GUIMatrix() = Matrix{s, {}};
}

void MeGUI::NormalizeGUIScale(engine::Vector2 referenceSize) {
    engine::Rect screen;
    NormalizeGUIScale(referenceSize, screen);
}

bool MeGUI::IsTapped(engine::Rect pos) {
    const GuiCanvas::Pointer pointer = Canvas().PointerNow();
    const Matrix& m = GUIMatrix();
    // Undoes the matrix to bring the pointer into GUI units, so the scale must not be 0.
    const engine::Vector2 at{(pointer.position.x - m.offset.x) / m.scale, (pointer.position.y - m.offset.y) / m.scale};
    if (pointer.pressed) {
        s_LastTapStart = at;
        return false;
    }
    if (!pointer.released) return false;
    const bool tapped = Inside(pos, s_LastTapStart) && Inside(pos, at);
    s_LastTapStart = {};
    return tapped;
}

void MeGUI::Label(engine::Rect rect, const std::string& text, const Style& style) {
    engine::Vector2 at{rect.x, rect.y};
    if (style.alignment == Alignment::MiddleCenter) {
        const Matrix& m = GUIMatrix();
        // The canvas measures and draws text in pixels whatever the matrix, so the size is divided
        // by the scale before centring. At scale 2, text 40 pixels wide takes 20 units and starts
        // 5 units into a 30-unit rectangle.
        const engine::Vector2 size = Canvas().TextSize(text);  // pixels
        at.x += (rect.width - size.x / m.scale) / 2.0f;
        at.y += (rect.height - size.y / m.scale) / 2.0f;
    }
    Canvas().Text(GUIMatrix().Apply(at), text, GUIColor());
}

void MeGUI::BeginGL(engine::Color32 color, int mode) {
    Primitive& p = Building();
    p.mode = mode;
    p.color = color;
    // Drops whatever an unfinished primitive had gathered; primitives cannot be nested.
    p.vertices.clear();
    p.open = true;
}

void MeGUI::Vertex(float x, float y, float /*z*/) {
    Primitive& p = Building();
    // Converted here, not in EndGL, so a later matrix change does not move vertices already added.
    // Vertices outside a begin and end pair are ignored.
    if (p.open) p.vertices.push_back(GUIMatrix().Apply({x, y}));
}

void MeGUI::EndGL() {
    Primitive& p = Building();
    if (!p.open) return;
    p.open = false;
    GuiCanvas& canvas = Canvas();
    if (p.mode == kTriangles) {
        // Vertices left over after the last full three are not drawn: 7 give two triangles.
        for (size_t i = 0; i + 2 < p.vertices.size(); i += 3) {
            canvas.Triangle(p.vertices[i], p.vertices[i + 1], p.vertices[i + 2], p.color);
        }
    } else {
        // Each vertex joins to the next, so n vertices give n - 1 lines and a single one gives
        // nothing.
        for (size_t i = 0; i + 1 < p.vertices.size(); ++i) canvas.Line(p.vertices[i], p.vertices[i + 1], p.color);
    }
}

void MeGUI::DrawLine(engine::Vector2 from, engine::Vector2 to, engine::Color32 color) {
    BeginLineGL(color);
    Vertex(from.x, from.y, 0);
    Vertex(to.x, to.y, 0);
    EndGL();
}

void MeGUI::DrawOutline(engine::Rect box, engine::Color32 color, float z) {
    if (AABBs::ApproximatelyZero(box)) return;
    const float x = box.x, y = box.y, w = box.width, h = box.height;
    BeginLineGL(color);
    Vertex(x, y, z);
    Vertex(x, y + h, z);
    Vertex(x + w, y + h, z);
    Vertex(x + w, y, z);
    // Returns to the first corner, because the strip does not close by itself.
    Vertex(x, y, z);
    EndGL();
}

void MeGUI::DrawBox(engine::Rect box, engine::Color32 fill, engine::Color32 outline, float z) {
    if (AABBs::ApproximatelyZero(box)) return;
    const float x = box.x, y = box.y, w = box.width, h = box.height;
    if (!Colors::IsClear(fill)) {
        // Two triangles that share the diagonal from the top-left to the bottom-right corner.
        BeginGL(fill, kTriangles);
        Vertex(x, y, z);
        Vertex(x + w, y, z);
        Vertex(x + w, y + h, z);
        Vertex(x + w, y + h, z);
        Vertex(x, y + h, z);
        Vertex(x, y, z);
        EndGL();
    }
    // Comes after the fill so that the outline is drawn over it.
    if (!Colors::IsClear(outline)) DrawOutline(box, outline, z);
}

}  // namespace Quellix::Ostrel
