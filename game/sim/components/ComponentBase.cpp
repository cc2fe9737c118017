/*
 * Guards the paired set-up and tear-down of a component with one flag, tested before the subclass
 * hook runs.
 */
#include "game/sim/components/ComponentBase.h"

#include "base/Exceptions.h"

namespace Vornak::Game::SinglePlayer {

void ComponentBase::Initialize() {
    if (_isInitialized) throw base::InvalidOperationException("Component cannot be initialized twice");
    OnInitialize();
    // Set only after the hook returns: if OnInitialize throws, the component still counts as
    // uninitialised and Initialize may be called again.
    _isInitialized = true;
}

void ComponentBase::Destroy() {
    if (!_isInitialized) throw base::InvalidOperationException("Component cannot be destroyed twice");
    OnDestroy();
    // Cleared last, so a throw from OnDestroy leaves the component marked initialised.
    _isInitialized = false;
}

}  // namespace Vornak::Game::SinglePlayer
