#pragma once
// The scene's factory of the second peer, over the realtime library. It
// services the library peer once a frame from the next frame on. The route
// cannot open its socket, so a connect through it fails; the in-house peer
// is the working one.

#include "game/net/photon/PhotonClientPeer.h"
#include "game/net/photon/RealtimeLibraryPeer.h"
#include "game/net/session/ProtocolFactory.h"

#include <memory>
#include <string>

namespace Vornak::PhotonAdapter {

class PhotonProtocolFactory : public Network::ProtocolFactory {
public:
    std::string applicationName = "Vornak";
    Library::DebugLevel debugLevel = Library::DebugLevel::Error;

    std::shared_ptr<Common::IClientPeer> CreateAndInitialize(std::int32_t interpolationDelay, float pingMultiplier,
                                                             std::int32_t maxAccumulatedLag, float maxLagProcessSpeed,
                                                             std::int32_t lagSmoothTime) override;
};

}  // namespace Vornak::PhotonAdapter
