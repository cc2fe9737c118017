#pragma once
// Fades a creature or another world object: its sprites, interface
// graphics, shadows and outlines. Below the anti-overlay threshold it
// switches on sprite masks and moves chosen renderers behind them, so that
// the translucent parts of one body do not show through each other.
//
// The start colours are taken at the first opacity set. A sprite's alpha is
// its start alpha times the opacity (clamped to 0..1); an interface
// graphic's alpha is the opacity; a shadow's or outline's alpha runs from
// its minimum at 0 to its start alpha at 1.
//
// A masked entry is shifted when the masks go on if its condition object is
// none or active then, and exactly the shifted entries are shifted back
// when they go off, whatever their condition objects did in between.

#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"

namespace DravEngine::Effects {

class OpacityChanger : public engine::Component {
public:
    struct ShadowData {
        engine::Ref<engine::Shadow> shadow;
        float minAlpha = 0.0f;
    };
    struct OutlineData {
        engine::Ref<engine::Outline> outline;
        float minAlpha = 0.0f;
    };
    struct AntiOverlayMaskedData {
        engine::Ref<engine::SpriteRenderer> maskedRenderer;
        // Taken while the masks are on.
        engine::SpriteMaskInteraction maskInteraction = engine::SpriteMaskInteraction::None;
        // None, or an object that must be active for the entry to be shifted.
        engine::Ref<engine::GameObject> conditionObject;
        // Added to the renderer's drawing order while the masks are on.
        int sortingOrderIncrement = 0;
    };

    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    std::vector<engine::Ref<engine::Graphic>> guiRenderers;
    std::vector<ShadowData> shadows;
    std::vector<OutlineData> outlines;
    std::vector<engine::Ref<engine::SpriteMask>> antiOverlayOpacityMasks;
    std::vector<AntiOverlayMaskedData> antiOverlayMaskedRenderers;
    // The masks are on below it.
    float antiOverlayThreshold = 1.0f;
    float minOpacity = 0.0f;
    float maxOpacity = 1.0f;

    float Opacity() const { return _opacity; }
    // Clamped to minOpacity..maxOpacity, stored and applied.
    void SetOpacity(float opacity);

    bool isMaskEnabled() const { return _isMaskEnabled; }

private:
    void TakeStartColors();
    void ApplyOpacity(float opacity);
    void SwitchMasks(bool on);

    bool _isInitialized = false;
    bool _isMaskEnabled = false;
    std::vector<engine::Color> _spriteRenderersStartColors;
    std::vector<engine::Color> _shadowsStartColors;
    std::vector<engine::Color> _outlinesStartColors;
    // Per masked entry: shifted when the masks went on.
    std::vector<bool> _shiftedEntries;
    float _opacity = 1.0f;
};

}  // namespace DravEngine::Effects
