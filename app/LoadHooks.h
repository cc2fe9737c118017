#pragma once
// The libraries' load-time hooks, registered before launch in place of the
// attributes that had the engine find them by itself.

namespace engine {
class Engine;
}

namespace vornak::app {

void RegisterLoadHooks(engine::Engine& engine);

}  // namespace vornak::app
