#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its
// rectangle is the screen size divided by its scale factor and UI points
// are screen pixels. A world-space canvas is placed and sized by its own
// rect transform and drawn through the world's view. Canvases draw after
// the world, in ascending sorting order (world-space ones first), each tree
// in hierarchy order: later siblings on top.
// Its object, like every UI object, is made with a RectTransform
// (GameObject::Create<RectTransform>).

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <cstdint>

namespace engine {

class Camera;
class RectTransform;
class RenderSystem;
class RenderView;
class UiSystem;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    bool isScreenSpace() const { return renderMode_ != RenderMode::WorldSpace; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    float scaleFactor() const { return scaleFactor_; }
    // Screen-space only; at least 0.0001.
    void SetScaleFactor(float factor);

    // The camera a world-space canvas is seen through; none: the main camera.
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);
    // The camera its points are seen through for events: none in screen
    // space (screen pixels), else the world camera or the main camera.
    Camera* eventCamera() const;

    RectTransform& rectTransform() const;
    // The view a world-space canvas is seen through (its engine's world
    // view); none in screen space.
    const RenderView* worldView() const;
    // The canvas at the top of the chain of canvases (this one for a root).
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const { return const_cast<Canvas*>(this)->rootCanvas(); }
    bool isRootCanvas() const;

    // Lays every canvas of the running engine out now (scalers, layout groups, rectangles).
    static void ForceUpdateCanvases();
    // Sizes a screen-space root to the screen; then its tree.
    void Layout(Vector2 screenSize);

protected:
    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;
    // A disabled canvas still converts the points of the objects below it.
    void OnDestroy() override;

private:
    UiSystem* ui_ = nullptr;
    const RenderSystem* render_ = nullptr;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
};

}  // namespace engine
