#pragma once
// A region shaped like a sprite's opaque pixels: where its alpha is above
// the cutoff. Sprite renderers that interact with masks are shown inside
// (or outside) the union of the active masks.

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

class RenderSystem;

class SpriteMask : public Component {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    float alphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }

    bool Contains(Vector3 world) const;

protected:
    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    Ref<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
