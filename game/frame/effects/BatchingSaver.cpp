#include "game/frame/effects/BatchingSaver.h"

namespace DravEngine::Effects {

void BatchingSaver::Awake() {
    _sharedMaterial = renderer->sharedMaterial();
    // Reading the renderer's own material makes its private copy.
    _dedicatedMaterial = renderer->material();
    SwitchToSharedMaterial();
}

void BatchingSaver::SwitchToSharedMaterial() { renderer->SetMaterial(_sharedMaterial); }

void BatchingSaver::SwitchToDedicatedMaterial() { renderer->SetMaterial(_dedicatedMaterial); }

}  // namespace DravEngine::Effects
