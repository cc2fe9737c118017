/*
 * Orders two start-up steps by the numeric value of their priorities: LocalConfig (100) against
 * Default (500) gives -1.
 */
#include "game/frame/startup/GameInitialization.h"

namespace Vornak {

int GameInitialization::Compare(const GameInitialization& x, const GameInitialization& y) {
    const auto a = static_cast<std::int32_t>(x.InitPriority());
    const auto b = static_cast<std::int32_t>(y.InitPriority());
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace Vornak
