#pragma once
// Effects drawn under the graphic of their object: a Shadow is one copy
// moved by the effect distance in the effect colour; an Outline four
// copies, one to each diagonal side.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine {

class Shadow : public Component {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color color) { effectColor_ = color; }
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 distance) { effectDistance_ = distance; }
    // Whether the graphic's own alpha scales the effect's.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool use) { useGraphicAlpha_ = use; }

    // Where the copies go.
    virtual std::vector<Vector2> Offsets() const { return {effectDistance_}; }

private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
public:
    std::vector<Vector2> Offsets() const override {
        const Vector2 d = effectDistance();
        return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    }
};

}  // namespace engine
