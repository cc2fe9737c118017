#pragma once
// The overlay's palette and colour arithmetic on 8-bit channels.

#include "engine/math/Color32.h"

namespace Quellix::Ostrel {

class Colors {
public:
    using C = engine::Color32;

    static constexpr C None{0, 0, 0, 0};
    static constexpr C Clear{255, 255, 255, 0};
    static constexpr C Black{0, 0, 0, 255};
    static constexpr C White{255, 255, 255, 255};
    static constexpr C Gray{136, 136, 136, 255};
    static constexpr C Red{255, 0, 0, 255};
    static constexpr C Green{0, 255, 0, 255};
    static constexpr C Blue{0, 0, 255, 255};
    static constexpr C Yellow{255, 255, 0, 255};
    static constexpr C Magenta{255, 0, 255, 255};
    static constexpr C Cyan{0, 255, 255, 255};
    static constexpr C Orange{255, 136, 0, 255};
    static constexpr C Bright{255, 249, 249, 255};
    static constexpr C Medium{211, 216, 216, 255};
    static constexpr C Dim{170, 156, 156, 255};
    static constexpr C Boring{92, 92, 92, 255};
    static constexpr C Dark{18, 16, 16, 255};
    static constexpr C Background{44, 42, 42, 219};
    static constexpr C Attention{202, 38, 34, 255};
    static constexpr C Pending{131, 66, 131, 153};
    static constexpr C Success{84, 170, 84, 255};
    static constexpr C Info{44, 143, 171, 153};
    static constexpr C Keyword{86, 154, 209, 255};
    static constexpr C Type{134, 198, 145, 255};
    static constexpr C Reference{78, 201, 177, 255};
    static constexpr C Literal{255, 131, 78, 255};
    static constexpr C ValueType{181, 206, 168, 255};
    static constexpr C Comment{87, 166, 74, 255};

    static bool IsClear(C c) { return c.a == 0; }
    // Alpha = percent (0 to 1) of 255, truncated.
    static C Alpha(C c, float percent);
    // Alpha lowered by 40, to no less than 0.
    static C AlphaWash(C c);
    // The largest of red, green and blue, from 0 to 1.
    static float Value(C c);
    // Red, green and blue scaled so that Value gives newValue; alpha kept.
    static C WithValue(C c, float newValue);
    static C MultValue(C c, float factor);
};

}  // namespace Quellix::Ostrel
