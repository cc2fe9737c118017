#pragma once
// Where the overlay's immediate-mode drawing ends up, in screen pixels from
// the top-left: the engine's debug GUI in the program (DebugGuiCanvas), a
// recorder in tests. It also gives the screen size, text metrics and this
// frame's pointer press and release.

#include <string>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Quellix::Ostrel {

class GuiCanvas {
public:
    struct Pointer {
        bool pressed = false;   // went down this frame
        bool released = false;  // went up this frame
        engine::Vector2 position;
    };

    virtual ~GuiCanvas() = default;

    virtual engine::Vector2 ScreenSize() const = 0;
    virtual float LineHeight() const = 0;
    virtual engine::Vector2 TextSize(const std::string& text) const = 0;
    virtual Pointer PointerNow() const = 0;

    // The text with its top-left at `at`.
    virtual void Text(engine::Vector2 at, const std::string& text, engine::Color32 color) = 0;
    virtual void Line(engine::Vector2 from, engine::Vector2 to, engine::Color32 color) = 0;
    virtual void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color32 color) = 0;
};

// The engine's debug GUI, screen and input.
class DebugGuiCanvas final : public GuiCanvas {
public:
    engine::Vector2 ScreenSize() const override;
    float LineHeight() const override;
    engine::Vector2 TextSize(const std::string& text) const override;
    Pointer PointerNow() const override;
    void Text(engine::Vector2 at, const std::string& text, engine::Color32 color) override;
    void Line(engine::Vector2 from, engine::Vector2 to, engine::Color32 color) override;
    void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color32 color) override;
};

}  // namespace Quellix::Ostrel
