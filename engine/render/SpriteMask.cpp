/*
 * Decides which renderers a mask acts on and which world points it covers. An enabled mask is
 * listed in the render system's masks_; a masked sprite draw asks ActsOn once per mask, then
 * Contains for its pixels.
 */
#include "engine/render/SpriteMask.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteSampling.h"
#include "engine/runtime/Engine.h"

#include <algorithm>

namespace engine {

bool SpriteMask::Contains(Vector3 world) const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr) return false;
    const Vector3 local = transform().InverseTransformPoint(world);
    // Strictly above: even at cutoff 0 a fully transparent pixel, or a point outside the sprite,
    // is not covered.
    return SampleSprite(*sprite, local).a > alphaCutoff_;
}

void SpriteMask::BindServices(Engine& engine) { system_ = &engine.render(); }

void SpriteMask::SetFrontSortingOrder(int order) {
    order = SortingLayers::ClampOrder(order);
    // With the back at -1 on the same layer, asking for -5 gives 0.
    frontOrder_ = frontLayer_ == backLayer_ ? std::max(order, backOrder_ + 1) : order;
}

void SpriteMask::SetBackSortingOrder(int order) {
    order = SortingLayers::ClampOrder(order);
    backOrder_ = frontLayer_ == backLayer_ ? std::min(order, frontOrder_ - 1) : order;
}

bool SpriteMask::ActsOn(const Renderer& renderer) const {
    if (!customRange_) return true;
    if (system_ == nullptr) return false;
    const SortingLayers& layers = system_->sortingLayers();
    const int layer = renderer.sortingLayerValue();
    const int order = renderer.sortingOrder();
    const int backLayer = layers.ValueOf(backLayer_);
    const int frontLayer = layers.ValueOf(frontLayer_);
    // Orders count only on equal layers. The default range (-1, 0] takes in just order 0 of its
    // layer.
    const bool aboveBack = layer != backLayer ? layer > backLayer : order > backOrder_;
    const bool notAboveFront = layer != frontLayer ? layer < frontLayer : order <= frontOrder_;
    return aboveBack && notAboveFront;
}

void SpriteMask::OnEnable() { system_->masks_.push_back(this); }

void SpriteMask::OnDisable() { std::erase(system_->masks_, this); }

}  // namespace engine
