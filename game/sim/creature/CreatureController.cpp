/*
 * Connects a creature to its engine's clock, from which its components read the tick count.
 */
#include "game/sim/creature/CreatureController.h"

#include "base/Exceptions.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

namespace Vornak::Game::SinglePlayer {

std::int32_t CreatureController::TickCount() const {
    // Until BindServices has run, the pointer is null and this throws instead of returning a
    // count.
    if (_clock == nullptr) throw base::NullReferenceException();
    return _clock->TickCount();
}

// Keeps only a non-owning address, so the clock must outlive later TickCount calls.
void CreatureController::BindServices(engine::Engine& engine) { _clock = &engine.clock(); }

}  // namespace Vornak::Game::SinglePlayer
