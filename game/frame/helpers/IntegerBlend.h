#pragma once
// The one integer blend of the game: a plus the share t of the way to b,
// computed in double precision with the share truncated toward zero, so the
// blend never passes the nearer whole step from a (100 to 103 at 0.5 gives
// 101; 103 to 100 gives 102). t is used as given.

#include <cmath>

namespace Vornak::Helpers {

inline int IntegerBlend(int a, int b, float t) {
    const double step = std::trunc(static_cast<double>(t) * (static_cast<double>(b) - a));
    return static_cast<int>(a + step);
}

}  // namespace Vornak::Helpers
