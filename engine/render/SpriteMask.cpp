#include "engine/render/SpriteMask.h"

#include "engine/object/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/render/SpriteSampling.h"

#include <algorithm>

namespace engine {

bool SpriteMask::Contains(Vector3 world) const {
    const Sprite* sprite = sprite_.get();
    if (sprite == nullptr) return false;
    const Vector3 local = transform().InverseTransformPoint(world);
    return SampleSprite(*sprite, local).a > alphaCutoff_;
}

void SpriteMask::BindServices(Engine& engine) { system_ = &engine.render(); }

void SpriteMask::OnEnable() { system_->masks_.push_back(this); }

void SpriteMask::OnDisable() { std::erase(system_->masks_, this); }

}  // namespace engine
