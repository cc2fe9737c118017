#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <utility>

namespace engine {

void Renderer::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    if (system_ != nullptr) sortingLayerValue_ = system_->sortingLayers().ValueOf(sortingLayerName_);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    return material_ != nullptr ? material_ : defaultMaterial();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

const std::shared_ptr<Material>& Renderer::material() {
    if (ownCopy_ == nullptr || material_ != ownCopy_) {
        ownCopy_ = std::make_shared<Material>(*sharedMaterial());
        material_ = ownCopy_;
    }
    return ownCopy_;
}

void Renderer::OnEnable() {
    if (RenderSystem* system = RenderSystem::TryCurrent()) system->Add(*this);
}

void Renderer::OnDisable() {
    if (system_ != nullptr) system_->Remove(*this);
    visible_ = false;
}

}  // namespace engine
