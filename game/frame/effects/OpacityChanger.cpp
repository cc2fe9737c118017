/*
 * Applies one opacity value to several kinds of graphics, working from the colours they had at the
 * first call. SetOpacity limits the value, then ApplyOpacity switches the masks if the threshold
 * was crossed and writes the alphas. The start colours and shift flags are matched to their lists
 * by index, so the order of those lists must not change afterwards.
 */
#include "game/frame/effects/OpacityChanger.h"

#include <algorithm>

#include "engine/object/GameObject.h"

namespace DravEngine::Effects {

namespace {

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

void OpacityChanger::SetOpacity(float opacity) {
    // Must come before the first alpha is written, or a faded colour would be taken as the start.
    if (!_isInitialized) {
        TakeStartColors();
        _isInitialized = true;
    }
    // If the two limits are reversed, maxOpacity wins; std::clamp would be undefined there.
    _opacity = std::min(std::max(opacity, minOpacity), maxOpacity);
    ApplyOpacity(_opacity);
}

void OpacityChanger::TakeStartColors() {
    _spriteRenderersStartColors.clear();
    for (const auto& renderer : spriteRenderers) {
        // A missing renderer still gets an entry, which keeps the indices aligned.
        _spriteRenderersStartColors.push_back(renderer ? renderer->color() : engine::Color::white);
    }
    _shadowsStartColors.clear();
    for (const ShadowData& data : shadows)
        _shadowsStartColors.push_back(data.shadow ? data.shadow->effectColor() : engine::Color());
    _outlinesStartColors.clear();
    for (const OutlineData& data : outlines) {
        _outlinesStartColors.push_back(data.outline ? data.outline->effectColor() : engine::Color());
    }
}

void OpacityChanger::ApplyOpacity(float opacity) {
    // Testing _isMaskEnabled makes the switch happen only on a crossing; otherwise each call below
    // the threshold would add the order increments again.
    if (opacity >= antiOverlayThreshold && _isMaskEnabled) {
        SwitchMasks(false);
    } else if (opacity < antiOverlayThreshold && !_isMaskEnabled) {
        SwitchMasks(true);
    }
    const float v = std::clamp(opacity, 0.0f, 1.0f);
    for (std::size_t i = 0; i < spriteRenderers.size(); ++i) {
        engine::SpriteRenderer* renderer = spriteRenderers[i].get();
        if (renderer == nullptr || i >= _spriteRenderersStartColors.size()) continue;
        // The current red, green and blue are kept, so a tint set since the start survives. A
        // start alpha of 0.8 at opacity 0.5 gives 0.4.
        renderer->SetColor(WithAlpha(renderer->color(), _spriteRenderersStartColors[i].a * v));
    }
    for (const auto& graphic : guiRenderers) {
        if (graphic) graphic->SetColor(WithAlpha(graphic->color(), opacity));
    }
    const auto fade = [v](engine::Shadow* effect, engine::Color start, float minAlpha) {
        // With a minimum of 0.2, a start alpha of 0.8 and v at 0.5, the alpha is 0.2 + 0.5 * 0.6 =
        // 0.5.
        if (effect != nullptr) effect->SetEffectColor(WithAlpha(start, minAlpha + v * (start.a - minAlpha)));
    };
    for (std::size_t i = 0; i < shadows.size() && i < _shadowsStartColors.size(); ++i) {
        fade(shadows[i].shadow.get(), _shadowsStartColors[i], shadows[i].minAlpha);
    }
    for (std::size_t i = 0; i < outlines.size() && i < _outlinesStartColors.size(); ++i) {
        fade(outlines[i].outline.get(), _outlinesStartColors[i], outlines[i].minAlpha);
    }
}

void OpacityChanger::SwitchMasks(bool on) {
    _isMaskEnabled = on;
    for (const auto& mask : antiOverlayOpacityMasks) {
        if (mask) mask->SetEnabled(on);
    }
    // Flags already set are kept; new entries begin as not shifted.
    _shiftedEntries.resize(antiOverlayMaskedRenderers.size(), false);
    for (std::size_t i = 0; i < antiOverlayMaskedRenderers.size(); ++i) {
        const AntiOverlayMaskedData& entry = antiOverlayMaskedRenderers[i];
        engine::SpriteRenderer* renderer = entry.maskedRenderer.get();
        if (on) {
            // A destroyed condition object counts as none, as the engine's null test has it.
            const engine::GameObject* condition = entry.conditionObject.get();
            if ((condition != nullptr && !condition->activeSelf()) || renderer == nullptr) continue;
            renderer->SetMaskInteraction(entry.maskInteraction);
            renderer->SetSortingOrder(renderer->sortingOrder() + entry.sortingOrderIncrement);
            _shiftedEntries[i] = true;
        } else if (_shiftedEntries[i]) {
            _shiftedEntries[i] = false;
            if (renderer == nullptr) continue;
            renderer->SetMaskInteraction(engine::SpriteMaskInteraction::None);
            // Subtracting the increment, rather than restoring a saved order, keeps changes made
            // by others while the masks were on.
            renderer->SetSortingOrder(renderer->sortingOrder() - entry.sortingOrderIncrement);
        }
    }
}

}  // namespace DravEngine::Effects
