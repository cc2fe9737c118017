#pragma once
// Keeps its renderer on the shared material, so that the engine can batch
// it with the others; the private copy made at creation stays at hand.

#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace DravEngine::Effects {

class BatchingSaver : public engine::Component {
public:
    engine::Ref<engine::Renderer> renderer;

    void SwitchToSharedMaterial();
    void SwitchToDedicatedMaterial();

protected:
    void Awake() override;

private:
    std::shared_ptr<engine::Material> _sharedMaterial;
    std::shared_ptr<engine::Material> _dedicatedMaterial;
};

}  // namespace DravEngine::Effects
