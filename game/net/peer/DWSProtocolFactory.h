#pragma once
// Builds the in-house web-socket peer, running its routines on this
// component. The record types register through the protocol's in-house
// register adapter, and the peer's one scratch buffer is a single-buffer pool.
//
// The peer reaches the level bound to GameController; tests hand in their own
// level access and, for thread mode, their own pacing.

#include "game/net/peer/DWSClientPeer.h"
#include "game/net/session/ProtocolFactory.h"

#include <memory>
#include <optional>
#include <vector>

namespace DWebSockets {

class DWSProtocolFactory final : public Vornak::Network::ProtocolFactory {
public:
    std::int32_t maxMessageSizeBytes = 10000;
    float pingSmooth = 5.0f;
    std::int32_t maxAggregatedMessages = 20;
    bool runInSeparateThread = false;

    std::shared_ptr<Vornak::Common::IClientPeer> CreateAndInitialize(std::int32_t interpolationDelay,
                                                                     float pingMultiplier,
                                                                     std::int32_t maxAccumulatedLag,
                                                                     float maxLagProcessSpeed,
                                                                     std::int32_t lagSmoothTime) override;

    // Shuts the peer down when it is one of this factory's.
    void ReleasePeer(Vornak::Common::IClientPeer& peer) override;

    void SetLevelAccess(DWSClientPeer::LevelAccess level) { _level = std::move(level); }
    void SetReceiveLoopPacers(ReceiveLoopPacerFactory pacers) { _pacers = std::move(pacers); }

    // GameController's bound level.
    static DWSClientPeer::LevelAccess BoundLevel();

protected:
    void BindServices(engine::Engine& engine) override { _engine = &engine; }
    // The peers' routines run here: the peers stop with it.
    void OnDestroy() override;

private:
    engine::Engine* _engine = nullptr;
    std::optional<DWSClientPeer::LevelAccess> _level;
    ReceiveLoopPacerFactory _pacers;
    std::vector<std::weak_ptr<DWSClientPeer>> _peers;
};

}  // namespace DWebSockets
