/*
 * Builds a peer over the realtime library, gives it a socket maker, a debug level and the
 * registered types, and starts the coroutine that drives it. The coroutine holds the peer only
 * weakly, so the caller's pointer decides how long the peer lives and the servicing ends by itself
 * once the peer is gone.
 */
#include "game/net/photon/PhotonProtocolFactory.h"

#include "engine/routine/Routine.h"
#include "game/net/photon/SocketWebTcp.h"
#include "protocol/records/ClientServerSerializer.h"
#include "protocol/records/PhotonClientTypeRegister.h"
#include "protocol/records/TypeRegisterManager.h"

namespace Vornak::PhotonAdapter {

namespace {

// The library services its peer inside this call each frame, from the next one on.
engine::Routine Servicing(std::weak_ptr<PhotonClientPeer> peer) {
    while (true) {
        co_yield nullptr;
        // The lock keeps the peer alive through one Service call, even if a callback drops the
        // last other reference. It is released before the next yield; held across it, the
        // coroutine would keep the peer alive for good.
        const std::shared_ptr<PhotonClientPeer> live = peer.lock();
        if (!live) co_return;
        live->Service();
    }
}

}  // namespace

std::shared_ptr<Common::IClientPeer> PhotonProtocolFactory::CreateAndInitialize(std::int32_t interpolationDelay,
                                                                                float pingMultiplier,
                                                                                std::int32_t maxAccumulatedLag,
                                                                                float maxLagProcessSpeed,
                                                                                std::int32_t lagSmoothTime) {
    auto peer = std::make_shared<PhotonClientPeer>(Library::ConnectionProtocol::WebSocket, applicationName,
                                                   interpolationDelay, pingMultiplier, maxAccumulatedLag,
                                                   maxLagProcessSpeed, static_cast<float>(lagSmoothTime));
    // Only stored here: the peer calls it on each Connect, and without it every connect would end
    // in ExceptionOnConnect.
    peer->SetSocketImplementation([](Library::PhotonPeer& owner) { return std::make_unique<SocketWebTcp>(owner); });
    peer->DebugOut = debugLevel;
    // The library's type table is the process's; the handlers keep the serializer.
    static const Common::Serialization::ClientServerSerializer serializer;
    Common::Protocol::Types::PhotonClientTypeRegister typeRegister;
    Common::Protocol::Types::TypeRegisterManager(typeRegister).RegisterAll(serializer);
    StartCoroutine(Servicing(peer));
    return peer;
}

}  // namespace Vornak::PhotonAdapter
