#pragma once
// The scene component that builds the match's peer; the scene chooses the
// subclass (the in-house peer's DWSProtocolFactory is the working one).

#include "engine/object/Component.h"
#include "protocol/net/IClientPeer.h"

#include <cstdint>
#include <memory>

namespace Vornak::Network {

class ProtocolFactory : public engine::Component {
public:
    // A new peer with these clock settings, the shared record types registered for it.
    virtual std::shared_ptr<Common::IClientPeer> CreateAndInitialize(std::int32_t interpolationDelay,
                                                                     float pingMultiplier,
                                                                     std::int32_t maxAccumulatedLag,
                                                                     float maxLagProcessSpeed,
                                                                     std::int32_t lagSmoothTime) = 0;
    // The session that owned the peer is gone: stop what the peer still runs.
    virtual void ReleasePeer(Common::IClientPeer& /*peer*/) {}
};

}  // namespace Vornak::Network
