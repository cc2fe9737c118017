#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    if (system_ != nullptr) sortingLayerValue_ = system_->sortingLayers().ValueOf(sortingLayerName_);
}

void Renderer::OnEnable() {
    if (RenderSystem* system = RenderSystem::TryCurrent()) system->Add(*this);
}

void Renderer::OnDisable() {
    if (system_ != nullptr) system_->Remove(*this);
    visible_ = false;
}

}  // namespace engine
