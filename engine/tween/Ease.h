#pragma once
// The standard easing curves: each maps progress 0..1 to eased progress,
// 0 at 0 and 1 at 1; Back and Elastic overshoot on the way. Computed in
// float, as the tweens use them.

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// `t` outside 0..1 is clamped.
float Evaluate(Ease ease, float t);

}  // namespace engine
