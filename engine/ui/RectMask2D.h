#pragma once
// Clips the graphics below it (not its own object's) to its rectangle:
// they draw only inside it, and a pointer outside it passes through them.
// Masks inside masks clip to the overlap. A graphic that is not maskable
// draws unclipped, yet still takes no pointers outside the mask. Drawing
// clips to the screen bounds of the rectangle (the renderer clips to
// upright rectangles), pointers to the rectangle itself.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

#include <functional>
#include <optional>

namespace engine {

class GameObject;
class RectTransform;
class UiSystem;

class RectMask2D final : public Component {
public:
    // The screen rectangle the graphics of `object` are drawn within (an
    // empty one when the masks above do not overlap); none when no active
    // mask is above it. `toScreen` maps the canvas's world points to the screen.
    static std::optional<Rect> ClipOf(const GameObject& object, const std::function<Vector2(Vector3)>& toScreen);
    // Whether a pointer at `screenPoint` is inside every active mask above `object`.
    static bool Admits(const GameObject& object, Vector2 screenPoint, Vector2 screenSize);

    // The parts of ClipOf, for walks that carry the clip down the tree: the
    // screen bounds of one mask's rectangle, and a clip narrowed by them.
    static Rect ScreenBounds(const RectTransform& rect, const std::function<Vector2(Vector3)>& toScreen);
    static Rect Narrowed(Rect clip, Rect bounds);

protected:
    void BindServices(Engine& engine) override;
    // A mask that comes or goes changes the clips of the graphics below it.
    void OnEnable() override;
    void OnDisable() override;

private:
    UiSystem* ui_ = nullptr;
};

}  // namespace engine
