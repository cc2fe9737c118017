#pragma once
// What a creature's non-scene components (stat engine, ability slots, stat
// view, damage components) reach of their owner: its per-frame simulate
// event (frame time in seconds, aligned time stamp), its contact event (own
// scene object, other scene object) and the device's tick count, read from
// the clock the owner was bound to. The owner keeps its events alive as long
// as the components bound to it.

#include <cstdint>

#include "base/Event.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Vornak::Game::SinglePlayer {

class IComponentOwner {
public:
    using SimulateEvent = base::Event<float, std::int32_t>;
    using CollisionEvent = base::Event<engine::GameObject&, engine::GameObject&>;

    virtual SimulateEvent& OnSimulateEvent() = 0;
    virtual CollisionEvent& OnCollisionEnter2DEvent() = 0;
    // Milliseconds since the system started, signed 32-bit, wrapping.
    virtual std::int32_t TickCount() const = 0;

protected:
    ~IComponentOwner() = default;
};

}  // namespace Vornak::Game::SinglePlayer
