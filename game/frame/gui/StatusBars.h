#pragma once
// Segment status bars. The discrete bar shows its value as that many
// enabled segments, laid out once at start with every segment in place;
// the integral bar gives the first `Value` segments the active sprite and
// the others the inactive one. A value above the number of segments is
// ignored (the value stays). GeneralStatusBar only marks a bar.

#include <cstdint>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace DravEngine::GUI {

class DiscreteStatusBar : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;

    std::int32_t Value() const { return _currValue; }
    void SetValue(std::int32_t value);

protected:
    void Start() override;

private:
    std::int32_t _currValue = 0;
};

class IntegralStatusBar : public engine::Component {
public:
    static constexpr int SPRITES_AMOUNT = 2;

    std::vector<engine::Ref<engine::Image>> images;
    engine::Ref<engine::Sprite> activeSprite;
    engine::Ref<engine::Sprite> inactiveSprite;

    std::int32_t Value() const { return _currValue; }
    void SetValue(std::int32_t value);

private:
    std::int32_t _currValue = 0;
};

class GeneralStatusBar : public engine::Component {};

}  // namespace DravEngine::GUI
