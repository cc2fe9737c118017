#pragma once
// The settings records this layer defines, made readable by the tuning's
// JSON assets (which declare them ahead): the 18 ability records and
// ProjectilesData. Registered at the program's earliest load stage, before
// any tuning text is parsed.

namespace engine {
class LoadTimeHooks;
}  // namespace engine

namespace Vornak::Game::Config {

class SimulationRecords {
public:
    SimulationRecords() = delete;

    // Every reader; registering again changes nothing.
    static void Register();
    static void RegisterLoadHooks(engine::LoadTimeHooks& hooks);
};

}  // namespace Vornak::Game::Config
