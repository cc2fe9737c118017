#pragma once

#include "engine/math/Rect.h"

namespace Quellix::Ostrel {

class AABBs {
public:
    // Width and height both within 1e-6 of zero.
    static bool ApproximatelyZero(engine::Rect rect) {
        return rect.width * rect.width < 1e-12f && rect.height * rect.height < 1e-12f;
    }
};

}  // namespace Quellix::Ostrel
