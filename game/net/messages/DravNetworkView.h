#pragma once
// The network identity of a networked object: its id, whether it is the
// player's own, the peer its clocks are read through, its sender, and the
// scene-bound events the registry raises after the object's own calls.

#include "engine/events/SerializedEvent.h"
#include "engine/object/Component.h"
#include "protocol/net/ClientSendManager.h"
#include "protocol/net/IClientPeer.h"
#include "protocol/net/OperationCodes.h"
#include "protocol/serialization/ParameterTable.h"
#include "protocol/serialization/TypedValue.h"

#include <cstdint>
#include <memory>

namespace DravEngine::Network {

class DravNetworkView : public engine::Component {
public:
    using ParameterTable = DWebSockets::Serialization::ParameterTable;
    using TypedValue = DWebSockets::Serialization::TypedValue;
    using OperationCodes = Vornak::Common::Codes::OperationCodes;

    // Extra spawn parameter (null without one), isPooled, isMine.
    using NetworkCreateEvent = engine::SerializedEvent<TypedValue, bool, bool>;
    // Parameter table, isMine.
    using NetworkReceiveEvent = engine::SerializedEvent<ParameterTable, bool>;
    // Code, parameter table, isMine.
    using RPCEvent = engine::SerializedEvent<OperationCodes, ParameterTable, bool>;
    using NetworkSendEvent = engine::SerializedEvent<bool>;
    using NetworkDestroyEvent = engine::SerializedEvent<bool>;

    NetworkCreateEvent OnNetworkCreate;
    NetworkReceiveEvent OnNetworkReceive;
    RPCEvent OnRPC;
    NetworkSendEvent OnNetworkSend;
    NetworkDestroyEvent OnNetworkDestroy;

    std::int16_t Id() const { return _id; }
    bool IsMine() const { return _isMine; }
    const std::shared_ptr<Vornak::Common::IClientPeer>& Player() const { return _player; }
    Vornak::Common::ClientSendManager* SendManager() const { return _sendManager.get(); }

    // Size of an own object's input-request pool.
    std::int32_t StatesPoolAmount() const { return _statesPoolAmount; }
    // Lease of a pooled request in ms.
    std::int32_t PoolElementUsingTimeMs() const { return _poolElementsUsingTimeMs; }
    void SetStatesPoolAmount(std::int32_t amount) { _statesPoolAmount = amount; }
    void SetPoolElementUsingTimeMs(std::int32_t milliseconds) { _poolElementsUsingTimeMs = milliseconds; }

    // Sets the identity together, at spawn.
    void OnInstantiate(std::int16_t id, std::unique_ptr<Vornak::Common::ClientSendManager> sendManager, bool isMine,
                       std::shared_ptr<Vornak::Common::IClientPeer> peer) {
        _id = id;
        _sendManager = std::move(sendManager);
        _isMine = isMine;
        _player = std::move(peer);
    }

private:
    std::int16_t _id = 0;
    bool _isMine = false;
    std::shared_ptr<Vornak::Common::IClientPeer> _player;
    std::unique_ptr<Vornak::Common::ClientSendManager> _sendManager;
    std::int32_t _statesPoolAmount = 200;
    std::int32_t _poolElementsUsingTimeMs = 3500;
};

}  // namespace DravEngine::Network
