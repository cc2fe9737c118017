#pragma once
// The overlay's immediate-mode drawing: one text style, a GUI matrix that
// maps GUI units to pixels (a uniform scale, optionally about a pivot), a GUI
// colour that tints labels, a tap test, and line strips and triangles in the
// manner of immediate-mode GL (begin, vertices, end). The GUI matrix applies
// to labels and primitives alike, so a graph and its labels stay together.
// Everything ends on the canvas (the engine's debug GUI unless a test sets
// another). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/overlay/GuiCanvas.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quellix::Ostrel {

class MeGUI {
public:
    enum class Alignment { UpperLeft, MiddleCenter };
    struct Style {
        engine::Color32 textColor;
        bool clip = false;  // overflow instead
        bool richText = true;
        Alignment alignment = Alignment::UpperLeft;
    };
    struct Matrix {
        float scale = 1.0f;
        engine::Vector2 offset;  // pixels
        engine::Vector2 Apply(engine::Vector2 p) const { return {offset.x + scale * p.x, offset.y + scale * p.y}; }
    };
    static constexpr int kLineStrip = 2;
    static constexpr int kTriangles = 4;

    // Sets the canvas; none: the engine's debug GUI. Returns the previous one.
    static std::unique_ptr<GuiCanvas> SetCanvas(std::unique_ptr<GuiCanvas> canvas);
    static GuiCanvas& Canvas();

    // The shared label text.
    static std::string& Scratch();
    static Style& TextStyle();
    static float LineHeight() { return Canvas().LineHeight(); }
    static engine::Vector2 ScreenSize() { return Canvas().ScreenSize(); }

    static Matrix& GUIMatrix();
    static engine::Color32& GUIColor();
    // Identity, then a uniform scale about a pivot (in pixels).
    static void ScaleAroundPivot(engine::Vector2 scale, engine::Vector2 pivot);

    // (s, s): the scale at which the content fills widthFill of the screen's width.
    static engine::Vector2 CalcContentScale(const std::string& content, const Style* style, float widthFill);
    // Scales the GUI so that the reference size fits the screen's orientation; `screen` is the GUI space.
    static void NormalizeGUIScale(engine::Vector2 referenceSize, engine::Rect& screen);
    static void NormalizeGUIScale(engine::Vector2 referenceSize);
    // A press and release both inside `pos` (GUI units).
    static bool IsTapped(engine::Rect pos);

    // A label in GUI units, in the GUI colour, placed by the style's alignment.
    static void Label(engine::Rect rect, const std::string& text, const Style& style);

    static void BeginGL(engine::Color32 color, int mode);
    static void BeginLineGL(engine::Color32 color) { BeginGL(color, kLineStrip); }
    static void Vertex(float x, float y, float z);
    static void EndGL();

    static void DrawLine(engine::Vector2 from, engine::Vector2 to, engine::Color32 color);
    static void DrawOutline(engine::Rect box, engine::Color32 color, float z);
    static void DrawBox(engine::Rect box, engine::Color32 fill, engine::Color32 outline, float z);

private:
    struct Primitive {
        int mode = kLineStrip;
        engine::Color32 color;
        std::vector<engine::Vector2> vertices;  // pixels
        bool open = false;
    };
    static Primitive& Building();
};

}  // namespace Quellix::Ostrel
