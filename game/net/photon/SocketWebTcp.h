#pragma once
// The transport the realtime library is told to use, over the game's own
// web socket. It has no way to open its socket (the route is not finished),
// so its connect fails and choosing this route ends in a failed connect.

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "game/net/photon/RealtimeLibraryPeer.h"
#include "game/net/websocket/WebSocket.h"

#include <memory>
#include <mutex>

namespace Vornak::PhotonAdapter {

class SocketWebTcp : public Library::IPhotonSocket {
public:
    explicit SocketWebTcp(Library::PhotonPeer& peer) : IPhotonSocket(peer) {}

    // There is no connect: false, and the library reports the failed connect.
    bool Connect() override;
    // Skipped while not connected. The debug text gives the length only:
    // the bytes carry the player's token.
    SendResults Send(const std::uint8_t* data, std::int32_t length) override;
    bool Disconnect() override;
    void Dispose() override;

private:
    std::unique_ptr<DWebSockets::WebSocket> sock;
    std::mutex syncer;
    engine::Ref<engine::GameObject> websocketConnectionObject;
};

}  // namespace Vornak::PhotonAdapter
