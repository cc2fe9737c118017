#pragma once
// The base of the components that draw in the world (sprites, world text):
// their sorting layer and order. While active and enabled a renderer is in
// the render system's list (when one runs; headless without one, it draws
// nothing).

#include "engine/object/Component.h"
#include "engine/render/SortingLayers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct RenderContext;
class RenderSystem;

class Renderer : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    // The layer's draw rank in the running render system.
    int sortingLayerValue() const { return sortingLayerValue_; }
    int sortingOrder() const { return sortingOrder_; }
    // Clamped to the 16-bit range of SortingLayers.
    void SetSortingOrder(int order) { sortingOrder_ = SortingLayers::ClampOrder(order); }

    // Whether it was drawn in the last rendered frame. Its object hears
    // OnBecameVisible and OnBecameInvisible when this turns.
    bool isVisible() const { return visible_; }

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Draws into the frame; answers whether anything was on screen.
    virtual bool Draw(const RenderContext& context) = 0;

private:
    friend class RenderSystem;

    std::string sortingLayerName_{SortingLayers::kDefault};
    int sortingLayerValue_ = 0;
    int sortingOrder_ = 0;
    std::uint64_t enableSequence_ = 0;
    RenderSystem* system_ = nullptr;
    bool visible_ = false;
};

}  // namespace engine
