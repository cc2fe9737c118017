#pragma once
// The scene component between the connection and the networked objects of a
// match: the registry of networked objects, the states kept for ids not yet
// spawned, the queue of remote calls and the send tick.
//
// The network session (NetworkManager) calls the four entry points below, on
// the main thread; they are virtual so that a test can stand in for the
// registry and record what the session hands it.

#include "engine/object/Component.h"
#include "protocol/net/IClientPeer.h"
#include "protocol/net/OperationResponse.h"

#include <memory>

namespace Vornak::Network {

class MessageManager : public engine::Component {
public:
    // The connection was confirmed: keep the peer, enable, restart the send-tick stopwatch.
    virtual void OnConnect(std::shared_ptr<Common::IClientPeer> peer);
    // The connection ended: disable, stop the stopwatch.
    virtual void OnDisconnect();
    // One server state event.
    virtual void OnEvent(const Common::OperationResponse& eventData);
    // One server remote call, queued until the interpolation time reaches its stamp.
    virtual void OnOperationResponse(const Common::OperationResponse& operationResponse,
                                     std::shared_ptr<Common::IClientPeer> peer);
};

}  // namespace Vornak::Network
