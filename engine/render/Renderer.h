#pragma once
// The base of the components that draw in the world (sprites, world text):
// their sorting layer and order. While active and enabled a renderer is in
// the list of its engine's render system (which draws nothing until it has
// a device).
//
// Materials: a renderer draws with its shared material, its kind's default
// (the render system's material for the kind's shader) until one is set. material() gives the renderer a private copy
// of what it draws with, made the first time and kept while it stays in use; reading it again after another material
// was set copies that one.

#include "engine/object/Component.h"
#include "engine/render/SortingLayers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct RenderContext;
class RenderSystem;
class Material;

class Renderer : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    // The layer's draw rank in the engine's render system.
    int sortingLayerValue() const { return sortingLayerValue_; }
    int sortingOrder() const { return sortingOrder_; }
    // Clamped to the 16-bit range of SortingLayers.
    void SetSortingOrder(int order) { sortingOrder_ = SortingLayers::ClampOrder(order); }

    // Whether it was drawn in the last rendered frame. Its object hears
    // OnBecameVisible and OnBecameInvisible when this turns.
    bool isVisible() const { return visible_; }

    const std::shared_ptr<Material>& sharedMaterial() const;
    // None: the kind's default again.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's private copy (see above); changing it changes this renderer only.
    const std::shared_ptr<Material>& material();
    // Draws with `material`, as SetSharedMaterial does; this renderer's own
    // copy set back is used as its private copy again.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

protected:
    Renderer() = default;
    // A kind that binds services of its own calls this too.
    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;

    RenderSystem& renderSystem() const { return *system_; }
    // Draws into the frame; answers whether anything was on screen.
    virtual bool Draw(const RenderContext& context) = 0;
    // The shader of the kind's default material (see RenderSystem::DefaultMaterial).
    virtual std::string_view defaultShader() const = 0;

private:
    friend class RenderSystem;

    std::string sortingLayerName_{SortingLayers::kDefault};
    int sortingLayerValue_ = 0;
    int sortingOrder_ = 0;
    std::uint64_t enableSequence_ = 0;
    RenderSystem* system_ = nullptr;
    // In the render system's list.
    bool listed_ = false;
    bool visible_ = false;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> ownCopy_;
};

}  // namespace engine
