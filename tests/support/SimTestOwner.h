#pragma once
// A stand-in owner of a creature's components: its simulate and contact
// events, raised by hand, and the tick count of an engine's hand-driven
// clock (0 without one).

#include <cstdint>

#include "engine/time/ClockService.h"
#include "game/sim/components/IComponentOwner.h"

namespace Vornak::Game::SinglePlayer::test {

class TestOwner : public IComponentOwner {
public:
    explicit TestOwner(const engine::ClockService* clock = nullptr) : clock_(clock) {}

    SimulateEvent& OnSimulateEvent() override { return simulate_; }
    CollisionEvent& OnCollisionEnter2DEvent() override { return collision_; }
    std::int32_t TickCount() const override { return clock_ != nullptr ? clock_->TickCount() : 0; }

    void Simulate(float dt) { simulate_.Invoke(dt, 0); }

private:
    const engine::ClockService* clock_;
    SimulateEvent simulate_;
    CollisionEvent collision_;
};

}  // namespace Vornak::Game::SinglePlayer::test
