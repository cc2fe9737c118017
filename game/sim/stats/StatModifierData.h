#pragma once
// One stored modifier: its set (shared with whoever made it, so a change the
// maker makes to the set shows at the stats' next recomputation; none for a
// pure timer), its flag, the seconds left (infinity: until removed) and the
// callbacks of a step it survives and of its end.

#include <functional>
#include <memory>

#include "game/sim/stats/StatModifier.h"

namespace Vornak::Game::SinglePlayer {

template <class T>
struct StatModifierData {
    std::shared_ptr<StatModifierSet<T>> modifier;
    StatModifierFlags flag = StatModifierFlags::unblockable;
    float time = 0.0f;
    std::function<void()> onUpdateCallback;
    std::function<void()> onEndedCallback;
};

}  // namespace Vornak::Game::SinglePlayer
