#pragma once
// The game behaviour of a networked object, called by the registry; the
// object's DravNetworkView gets the matching scene-bound event right after.

#include "protocol/net/OperationCodes.h"
#include "protocol/serialization/ParameterTable.h"
#include "protocol/serialization/TypedValue.h"

namespace engine {
class Component;
}

namespace DravEngine::Network {

class INetworkable {
public:
    using ParameterTable = DWebSockets::Serialization::ParameterTable;
    using TypedValue = DWebSockets::Serialization::TypedValue;
    using OperationCodes = Vornak::Common::Codes::OperationCodes;

    virtual ~INetworkable() = default;

    // Every send tick; the player's own object sends its input then.
    virtual void OnNetworkSend() = 0;
    // One state event: 0 last-state marker, 1 object id, 2 stamp in ms, 3 the state record.
    virtual void OnNetworkReceive(const ParameterTable& networkData) = 0;
    // A remote call addressed to this object.
    virtual void OnRPC(OperationCodes opCode, const ParameterTable& opParams) = 0;
    // Once after spawning: the spawn's extra parameter (null without one).
    virtual void OnNetworkCreate(const TypedValue& otherParams, bool isPooled) = 0;
    // The server destroyed the object: it leaves the scene or returns to its pool.
    virtual void OnNetworkDestroy() = 0;
    // The object's component, for id lookups.
    virtual engine::Component* GetNetworkBehaviour() = 0;

protected:
    INetworkable() = default;
    INetworkable(const INetworkable&) = default;
    INetworkable& operator=(const INetworkable&) = default;
};

}  // namespace DravEngine::Network
