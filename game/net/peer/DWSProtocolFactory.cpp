/*
 * Builds web-socket peers and lists them weakly, so that it can shut them down without keeping
 * them alive. A peer gets a copy of the factory's settings as they stand at creation, so later
 * changes reach only later peers. Shutdown comes from here by two paths: ReleasePeer for a peer
 * handed back, and OnDestroy for those still alive when this component goes.
 */
#include "game/net/peer/DWSProtocolFactory.h"

#include "engine/runtime/Engine.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/ILevelContext.h"
#include "protocol/net/InHouseTypeRegister.h"

namespace DWebSockets {

std::shared_ptr<Vornak::Common::IClientPeer> DWSProtocolFactory::CreateAndInitialize(std::int32_t interpolationDelay,
                                                                                     float pingMultiplier,
                                                                                     std::int32_t maxAccumulatedLag,
                                                                                     float maxLagProcessSpeed,
                                                                                     std::int32_t lagSmoothTime) {
    auto typeRegister = std::make_unique<Serialization::SerializationTypeRegister>();
    Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(*typeRegister);
    DWSClientPeer::Settings settings;
    settings.maxMessageSizeBytes = maxMessageSizeBytes;
    settings.pingSmooth = pingSmooth;
    settings.maxAggregatedMessages = maxAggregatedMessages;
    settings.runInSeparateThread = runInSeparateThread;
    settings.interpolationDelay = interpolationDelay;
    settings.pingMultiplier = pingMultiplier;
    settings.maxAccumulatedLag = maxAccumulatedLag;
    settings.maxLagProcessSpeed = maxLagProcessSpeed;
    settings.lagSmoothTime = lagSmoothTime;
    // BindServices must have run, since _engine is dereferenced here. A level given through
    // SetLevelAccess wins over the bound one.
    auto peer = std::make_shared<DWSClientPeer>(*_engine, *this, std::move(typeRegister), settings,
                                                _level ? *_level : BoundLevel(), _pacers);
    _peers.push_back(peer);
    return peer;
}

void DWSProtocolFactory::ReleasePeer(Vornak::Common::IClientPeer& peer) {
    for (const std::weak_ptr<DWSClientPeer>& built : _peers) {
        // An expired entry locks to null, which never equals the address of a live peer. A match
        // stays listed, so OnDestroy calls Shutdown on it again if it is still alive.
        const std::shared_ptr<DWSClientPeer> mine = built.lock();
        if (mine.get() == &peer) mine->Shutdown();
    }
}

void DWSProtocolFactory::OnDestroy() {
    for (const std::weak_ptr<DWSClientPeer>& built : _peers) {
        if (const std::shared_ptr<DWSClientPeer> peer = built.lock()) peer->Shutdown();
    }
    _peers.clear();
}

// The controller is looked up once and kept as a raw pointer, so it must outlive the use of both
// functions. Queue and dispatcher are asked for at each call.
DWSClientPeer::LevelAccess DWSProtocolFactory::BoundLevel() {
    const Vornak::Global::GameController* const controller = Vornak::Global::GameController::FindInstance();
    DWSClientPeer::LevelAccess level;
    level.queue = [controller] { return controller != nullptr ? controller->LevelQueue() : nullptr; };
    level.dispatcher = [controller]() -> DravEngine::Threading::AmbitThreadDispatcher* {
        Vornak::Global::ILevelContext* const context =
            controller != nullptr ? controller->GetLevelController() : nullptr;
        return context != nullptr ? context->GetThreadDispatcher() : nullptr;
    };
    return level;
}

}  // namespace DWebSockets
