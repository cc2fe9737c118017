/*
 * Lets registry tests feed in messages and read from a Trace which replica was called and in what
 * order. RegisterReplicaTemplate registers a root with a TestReplica and a DravNetworkView, and
 * the builders at the end pack parameter tables into an OperationResponse. The Trace is held by
 * reference, both in the template's builder and in each replica, so it must outlive them.
 */
#pragma once
// Small stand-ins for the match's networked objects: a replica that writes
// every registry call to a Trace as "<id>.<call>" ("7.OnNetworkReceive@120"
// with the state's stamp, "7.OnRPC(massGet)"), poolable, and the templates
// and message tables the registry tests build.

#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/pool/PoolableComponent.h"
#include "game/net/messages/DravNetworkView.h"
#include "game/net/messages/INetworkable.h"
#include "protocol/config/VocabularyNames.h"
#include "protocol/net/OperationResponse.h"
#include "protocol/net/ParameterKeys.h"
#include "protocol/records/InstantiateData.h"
#include "tests/support/Trace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::testing {

class TestReplica : public DravEngine::Pool::PoolableComponent, public DravEngine::Network::INetworkable {
public:
    explicit TestReplica(Trace& trace) : trace_(trace) {}

    // Runs after the call was written down.
    std::function<void(TestReplica&)> onReceive;
    // Grows with each OnNetworkCreate on this same object and is not cleared by ResetState, so 2
    // means that one object was created over the network twice, as happens with reuse from a pool.
    int created = 0;

    void OnNetworkSend() override { Add("OnNetworkSend"); }
    void OnNetworkReceive(const ParameterTable& networkData) override {
        // Key 2 must hold an int32, which is where State puts its stamp: State(4, 250) received by
        // the replica with view id 4 gives "4.OnNetworkReceive@250".
        Add("OnNetworkReceive@" + std::to_string(networkData.At(2).Get<std::int32_t>()));
        if (onReceive) onReceive(*this);
    }
    void OnRPC(OperationCodes opCode, const ParameterTable&) override {
        const auto name = base::EnumNamesOf<OperationCodes>.NameOf(opCode);
        // A code without a name in the vocabulary is written as its number.
        Add("OnRPC(" + (name ? std::string(*name) : std::to_string(static_cast<int>(opCode))) + ")");
    }
    void OnNetworkCreate(const TypedValue& otherParams, bool isPooled) override {
        ++created;
        Add("OnNetworkCreate(" + otherParams.ToString() + (isPooled ? ", pooled)" : ")"));
    }
    void OnNetworkDestroy() override {
        Add("OnNetworkDestroy");
        // A pooled replica has to survive for its next use, so it is only switched off, and
        // IsInUse then answers false. One that is not pooled is destroyed with its whole game
        // object.
        if (IsPooled()) {
            Deactivate();
        } else {
            engine::Object::Destroy(&gameObject());
        }
    }
    engine::Component* GetNetworkBehaviour() override { return this; }

    bool IsInUse() const override { return gameObject().activeSelf(); }
    void Activate() override {
        Add("Activate");
        gameObject().SetActive(true);
    }
    // Leaves no line in the trace, unlike Activate, so destroying a pooled replica shows up as
    // OnNetworkDestroy alone.
    void Deactivate() override { gameObject().SetActive(false); }
    void ResetState() override {}

private:
    void Add(const std::string& call) {
        // The view is looked up at each call because its id belongs to the view and the template
        // adds the view after the replica. Without a view the prefix is -1.
        const auto* view = GetComponent<DravEngine::Network::DravNetworkView>();
        trace_.Add(std::to_string(view != nullptr ? view->Id() : -1) + "." + call);
    }

    Trace& trace_;
};

// A template of a replica with its view; `pooled` marks it for a pool.
inline engine::Template& RegisterReplicaTemplate(const std::string& name, Trace& trace, bool pooled) {
    return engine::Resources::RegisterTemplate(name, [&trace, pooled](engine::GameObject& root) {
        root.AddComponent<TestReplica>(trace).SetIsPooled(pooled);
        root.AddComponent<DravEngine::Network::DravNetworkView>();
    });
}

using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using Vornak::Common::OperationResponse;
using Vornak::Common::Codes::ObjectTypeID;
using Vornak::Common::Codes::OperationCodes;

inline OperationResponse Message(OperationCodes code, ParameterTable table) {
    return OperationResponse(static_cast<std::uint8_t>(code), std::make_shared<ParameterTable>(std::move(table)));
}

inline OperationResponse Spawn(std::int16_t id, ObjectTypeID type, std::int32_t stamp, bool mine = false,
                               engine::Vector2 position = {0.0f, 0.0f}, float rotation = 0.0f,
                               std::optional<TypedValue> extra = std::nullopt) {
    ParameterTable table{
        {1, TypedValue::Custom(Vornak::Common::Input::InstantiateData(id, type, stamp, mine, position, rotation))}};
    // Without extra data the table has no key 2 at all, which differs from a key 2 holding an
    // empty value.
    if (extra) table.Add(2, *extra);
    return Message(OperationCodes::instantiate, std::move(table));
}

inline OperationResponse Destroy(std::int16_t id, std::int32_t stamp) {
    return Message(OperationCodes::destroy, {{1, id}, {2, stamp}});
}

inline OperationResponse Call(OperationCodes code, std::int16_t id, std::int32_t stamp) {
    return Message(code, {{1, id}, {2, stamp}, {3, std::int32_t{0}}});
}

// Same table layout as Call, but with code 0 instead of an operation code.
inline OperationResponse State(std::int16_t id, std::int32_t stamp) {
    return OperationResponse(
        0, std::make_shared<ParameterTable>(ParameterTable{{1, id}, {2, stamp}, {3, std::int32_t{0}}}));
}

}  // namespace engine::testing
