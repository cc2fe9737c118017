#pragma once
// The body of every single-player creature, a scene component. What its
// components reach of it is here: the per-frame simulate event, the contact
// event and the tick count of the clock of the engine it belongs to.

#include <cstdint>

#include "engine/object/Component.h"
#include "game/sim/components/IComponentOwner.h"

namespace engine {
class ClockService;
}  // namespace engine

namespace Vornak::Game::SinglePlayer {

class CreatureController : public engine::Component, public IComponentOwner {
public:
    SimulateEvent& OnSimulateEvent() override { return _onSimulateEvent; }
    CollisionEvent& OnCollisionEnter2DEvent() override { return _onCollisionEnter2DEvent; }
    std::int32_t TickCount() const override;

protected:
    void BindServices(engine::Engine& engine) override;

private:
    SimulateEvent _onSimulateEvent;
    CollisionEvent _onCollisionEnter2DEvent;
    const engine::ClockService* _clock = nullptr;
};

}  // namespace Vornak::Game::SinglePlayer
