#pragma once
// A region shaped like a sprite's opaque pixels: where its alpha is above
// the cutoff. Sprite renderers that interact with masks are shown inside
// (or outside) the union of the active masks that act on them.
//
// Without a custom range a mask acts on every such renderer; with one, only
// on those sorted above its back and not above its front: (back, front],
// by layer rank and then by order. The back stays below the front: on one
// layer an order set at or past the other end is clamped to one short of
// it, so a range is moved up front first and down back first.

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {

class RenderSystem;
class Renderer;

class SpriteMask : public Component {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    float alphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }

    bool isCustomRangeActive() const { return customRange_; }
    void SetIsCustomRangeActive(bool active) { customRange_ = active; }
    const std::string& frontSortingLayerName() const { return frontLayer_; }
    void SetFrontSortingLayerName(std::string name) { frontLayer_ = std::move(name); }
    int frontSortingOrder() const { return frontOrder_; }
    void SetFrontSortingOrder(int order);
    const std::string& backSortingLayerName() const { return backLayer_; }
    void SetBackSortingLayerName(std::string name) { backLayer_ = std::move(name); }
    int backSortingOrder() const { return backOrder_; }
    void SetBackSortingOrder(int order);

    bool Contains(Vector3 world) const;
    // Whether it masks `renderer` (see the range above).
    bool ActsOn(const Renderer& renderer) const;

protected:
    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    Ref<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    bool customRange_ = false;
    std::string frontLayer_{SortingLayers::kDefault};
    int frontOrder_ = 0;
    std::string backLayer_{SortingLayers::kDefault};
    int backOrder_ = -1;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
