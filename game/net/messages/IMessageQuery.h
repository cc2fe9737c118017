#pragma once
// Id lookups of networked objects for game code (through the level controller).

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <cstdint>

namespace DravEngine::Network {

class IMessageQuery {
public:
    virtual ~IMessageQuery() = default;
    // The component of the registered object with this id, or none.
    virtual engine::Ref<engine::Component> GetNetworkBehaviour(std::int16_t objectID) = 0;

protected:
    IMessageQuery() = default;
};

}  // namespace DravEngine::Network
