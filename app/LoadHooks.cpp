#include "app/LoadHooks.h"

#include "core/json/JsonPackageAuthority.h"
#include "engine/runtime/Engine.h"

namespace vornak::app {

void RegisterLoadHooks(engine::Engine& engine) {
    // Earliest stage: every configuration text read later relies on these defaults.
    Quellix::Ostrel::JsonPackageAuthority::RegisterLoadHooks(engine.loadTimeHooks());
}

}  // namespace vornak::app
