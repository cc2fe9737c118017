#pragma once
// The scene component between the connection and the networked objects of a
// match: the registry of networked objects by id, spawning from templates or
// pools, the states kept for ids not yet spawned, the queue of remote calls
// and the send tick.
//
// Remote calls wait in arrival order and run late in the frame once the
// peer's MainInterpolationTime (read anew per call) has reached their stamp;
// a late stamp holds back every call behind it. Stamps are compared by their
// wrapping difference (the server clock is 32-bit). Each call leaves the
// queue before it runs, so one that throws is logged and dropped while the
// rest go on. Calls and states whose stamp or id is missing or of the wrong
// type are logged and dropped as they arrive.
//
// The server cannot grow memory without bound: states of unspawned ids keep
// only the newest maxBufferedStatesPerObject per id, for at most
// maxBufferedObjects ids; a queue past maxQueuedRPCs closes the connection.
//
// The registry holds Refs: an object that game code destroyed reads as gone
// and is never called (it leaves the registry when next met).
//
// The network session (NetworkManager) calls the four entry points on the
// main thread; they are virtual so that a test can stand in for the registry.

#include "base/Dictionary.h"
#include "engine/events/SerializedEvent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/time/Stopwatch.h"
#include "game/frame/events/BaseEventArgs.h"
#include "game/frame/pool/PoolController.h"
#include "game/frame/pool/PoolableComponent.h"
#include "game/net/messages/DravNetworkView.h"
#include "game/net/messages/IMessageQuery.h"
#include "game/net/messages/INetworkable.h"
#include "game/net/messages/NetworkTemplates.h"
#include "protocol/net/IClientPeer.h"
#include "protocol/net/OperationCodes.h"
#include "protocol/net/OperationResponse.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Vornak::Network {

class MessageManager : public engine::Component, public DravEngine::Network::IMessageQuery {
public:
    using OperationCodes = Common::Codes::OperationCodes;
    using OperationResponse = Common::OperationResponse;
    using ParameterTable = DWebSockets::Serialization::ParameterTable;
    using RPCHandleEvent = engine::SerializedEvent<OperationResponse>;
    using RPCReceiveEvent = engine::SerializedEvent<OperationResponse>;
    using EventReceiveEvent = engine::SerializedEvent<OperationResponse>;

    // Scene data.
    std::vector<NetworkTemplates> networkTemplates;
    std::int64_t updateTimeMs = 100;
    int startCollectionsCapacity = 250;
    int maxSendBufferHoldTimeMs = 1000;
    // Codes whose calls may come without parameter 3, and without an object id.
    std::vector<OperationCodes> signalRPC;
    std::vector<OperationCodes> globalRPC;
    // The bounds on what the server can make the client hold.
    int maxBufferedStatesPerObject = 20;
    int maxBufferedObjects = 250;
    int maxQueuedRPCs = 4096;

    RPCHandleEvent OnRPCHandle;
    RPCReceiveEvent OnRPCReceive;
    EventReceiveEvent OnEventReceive;

    // The connection was confirmed: keep the peer, enable, restart the send
    // tick from 0 (stopwatch and last tick both).
    virtual void OnConnect(std::shared_ptr<Common::IClientPeer> peer);
    // The connection ended: disable, stop the stopwatch.
    virtual void OnDisconnect();
    // One server state event.
    virtual void OnEvent(const OperationResponse& eventData);
    // One server remote call, queued until the interpolation time reaches its stamp.
    virtual void OnOperationResponse(const OperationResponse& operationResponse,
                                     std::shared_ptr<Common::IClientPeer> peer);

    engine::Ref<engine::Component> GetNetworkBehaviour(std::int16_t objectID) override;

    bool IsSignalRPC(OperationCodes code) const;
    bool IsGlobalRPC(OperationCodes code) const;

    // What is held, for tests and the debug view.
    int RegisteredCount() const { return static_cast<int>(_networkObjectsList.size()); }
    int QueuedRPCCount() const { return static_cast<int>(_rpcBuffer.size()); }
    int BufferedObjectCount() const { return static_cast<int>(_networkSendBuffer.Count()); }
    int BufferedStateCount() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct NetworkObjectData {
        engine::Ref<DravEngine::Network::INetworkable> networkObject;
        engine::Ref<DravEngine::Network::DravNetworkView> networkView;
        std::int16_t id = 0;
        bool alive() const { return networkObject && networkView; }
        friend bool operator==(const NetworkObjectData& a, const NetworkObjectData& b) {
            return a.networkObject == b.networkObject && a.networkView == b.networkView;
        }
    };
    struct RpcData {
        OperationResponse data;
        std::int32_t timestamp;
        std::uint32_t order;
    };
    struct ObjectData {
        engine::Ref<engine::Template> objectTemplate;
        bool isPooled;
        int poolAmount;
    };
    using Pool = DravEngine::Pool::PoolController<DravEngine::Pool::PoolableComponent>;

    void OnPostScenesLoaded(engine::Component* sender, const DravEngine::Events::BaseEventArgs* e);
    void OnPlayerDestroyed(engine::Component* sender, const DravEngine::Events::BaseEventArgs* e);

    void HandleRPC(const OperationResponse& response);
    void Instantiate(const OperationResponse& response);
    void Destroy(const OperationResponse& response);
    void Call(const OperationResponse& response, OperationCodes code);
    void Deliver(const NetworkObjectData& entry, const ParameterTable& parameters);
    void Buffer(std::int16_t id, const ParameterTable& parameters);
    void SendTick();
    // The live entry of `id`; a destroyed one leaves the registry here.
    const NetworkObjectData* FindLive(std::int16_t id);
    void Unregister(std::int16_t id);

    std::shared_ptr<Common::IClientPeer> _peer;
    base::Dictionary<std::int16_t, NetworkObjectData> _networkObjects;
    std::vector<NetworkObjectData> _networkObjectsList;
    base::Dictionary<std::int16_t, std::vector<ParameterTable>> _networkSendBuffer;
    std::deque<RpcData> _rpcBuffer;
    base::Dictionary<Common::Codes::ObjectTypeID, ObjectData> _networkTemplates;
    base::Dictionary<Common::Codes::ObjectTypeID, std::unique_ptr<Pool>> _networkPools;
    engine::Stopwatch _timer;
    std::int64_t _prevUpdateTime = 0;
    std::uint32_t _prevRPCOrder = 0;
    bool _bufferFullLogged = false;
    bool _queueFullLogged = false;
};

}  // namespace Vornak::Network
