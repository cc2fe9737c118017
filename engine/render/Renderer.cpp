/*
 * Ties a component to its engine's render system: BindServices stores the system, which enabling,
 * disabling and the default material then rely on. A null material_ stands for the kind's default,
 * looked up at each read.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

#include <utility>

namespace engine {

void Renderer::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    if (system_ != nullptr) sortingLayerValue_ = system_->sortingLayers().ValueOf(sortingLayerName_);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return material_ != nullptr ? material_ : system_->DefaultMaterial(defaultShader());
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

const std::shared_ptr<Material>& Renderer::material() {
    // The two pointers differ once another material, or none, was set; the old copy is then
    // replaced.
    if (ownCopy_ == nullptr || material_ != ownCopy_) {
        ownCopy_ = std::make_shared<Material>(*sharedMaterial());
        material_ = ownCopy_;
    }
    return ownCopy_;
}

void Renderer::BindServices(Engine& engine) { system_ = &engine.render(); }

void Renderer::OnEnable() { system_->Add(*this); }

void Renderer::OnDisable() {
    system_->Remove(*this);
    // Cleared silently: no OnBecameInvisible is sent from here.
    visible_ = false;
}

}  // namespace engine
