/*
 * Builds the parameter tables a client sends and hands them to the peer with an operation code and
 * a channel. Input goes through a pool of reusable operations, whose tables may be refilled on a
 * later send; the other senders allocate a fresh table and pass their ownership on. Except for the
 * connection data, each message carries a timestamp from Timestamp. The peer is required and stays
 * held for the sender's lifetime.
 */
#include "protocol/net/ClientSendManager.h"

#include <atomic>
#include <utility>

#include "base/Exceptions.h"
#include "protocol/net/OperationCodes.h"
#include "protocol/net/ParameterKeys.h"

namespace Vornak::Common {

using Codes::ConnectionDataKeys;
using Codes::ParameterKeys;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;

ClientSendManager::ClientSendManager(std::int16_t objectID, std::shared_ptr<IClientPeer> peer,
                                     std::int32_t newStatePoolAmount, std::int32_t elementUsingTimeMs,
                                     IntegerMillisecondsDelegate tickCount)
    : _objectID(objectID), _peer(std::move(peer)) {
    if (!_peer) throw base::ArgumentNullException("peer");
    // An amount of 0 or less leaves _inputPool null: such a sender can still send everything
    // except input.
    if (newStatePoolAmount > 0) {
        _inputPool = std::make_unique<Pool::GeneralPool<Pool::InputOperationPoolObject>>(
            [elementUsingTimeMs, tickCount = std::move(tickCount)] {
                return Pool::InputOperationPoolObject::CreateNewObject(elementUsingTimeMs, tickCount);
            },
            newStatePoolAmount, 1);
        _inputPool->CreateImmediately();
    }
}

// Shifts the peer's connection time by the caller's offset: at 5000, a delta of -200 gives 4800.
std::int32_t ClientSendManager::Timestamp(std::int32_t timeDelta) const {
    // The runtime's unchecked sum: wraps instead of overflowing.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(timeDelta) +
                                     static_cast<std::uint32_t>(_peer->RealConnectionTime()));
}

void ClientSendManager::SendInputData(TypedValue data, std::int32_t timeDelta) {
    if (!_inputPool) {
        throw base::InvalidOperationException("Only a sender made with a pool may send input.");
    }
    Pool::InputOperationPoolObject& element = *_inputPool->GetFreeObject(true);
    element.Activate();
    // A lease can run out while the peer still holds the table (its send
    // queue waited longer than the lease). Refilling that table would change
    // it under the receive loop, so the element takes a new one instead.
    if (element.Parameters().use_count() > 1) element.ReplaceParameters();
    // use_count is a relaxed read, so the fence orders the peer's earlier reads of the table,
    // ended by its release, before the refill below.
    std::atomic_thread_fence(std::memory_order_acquire);
    ParameterTable& parameters = *element.Parameters();
    // Set rather than Add, because a reused table may still hold the keys of its previous send.
    parameters.Set(ParameterKeys::objectID, TypedValue(_objectID));
    parameters.Set(ParameterKeys::timestamp, TypedValue(Timestamp(timeDelta)));
    parameters.Set(ParameterKeys::payload, std::move(data));
    _peer->OpCustom(element.OpRequest.OperationCode, element.Parameters(), NEW_STATE_CHANNEL_ID);
}

void ClientSendManager::SendRPC(std::uint8_t rpc, TypedValue data, std::int32_t timeDelta) {
    auto parameters = std::make_shared<ParameterTable>();
    parameters->Add(ParameterKeys::objectID, TypedValue(_objectID));
    parameters->Add(ParameterKeys::timestamp, TypedValue(Timestamp(timeDelta)));
    // A null payload leaves the key out entirely, whereas SendGlobalRPC adds the key even for a
    // null value.
    if (!data.IsNull()) parameters->Add(ParameterKeys::payload, std::move(data));
    _peer->OpCustom(rpc, std::move(parameters), RPC_CHANNEL_ID);
}

// Carries no object ID, so the message is not tied to this sender's object.
void ClientSendManager::SendGlobalRPC(std::uint8_t rpc, TypedValue data, std::int32_t timeDelta) {
    auto parameters = std::make_shared<ParameterTable>();
    parameters->Add(ParameterKeys::timestamp, TypedValue(Timestamp(timeDelta)));
    parameters->Add(ParameterKeys::payload, std::move(data));
    _peer->OpCustom(rpc, std::move(parameters), RPC_CHANNEL_ID);
}

// Carries the timestamp alone; the code itself is the whole message.
void ClientSendManager::SendSignal(std::uint8_t rpc, std::int32_t timeDelta) {
    auto parameters = std::make_shared<ParameterTable>();
    parameters->Add(ParameterKeys::timestamp, TypedValue(Timestamp(timeDelta)));
    _peer->OpCustom(rpc, std::move(parameters), RPC_CHANNEL_ID);
}

void ClientSendManager::SendConnectionData(const std::optional<std::string>& nickname,
                                           const std::optional<std::string>& adminID,
                                           const std::optional<std::string>& authToken, bool spawnPlayer,
                                           bool willStartLevel3) {
    // An absent text is sent as a null value under its key, so nickname and authToken are present
    // in each table.
    const auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? TypedValue(*text) : TypedValue();
    };
    auto parameters = std::make_shared<ParameterTable>();
    parameters->Add(ConnectionDataKeys::nickname, textOrNull(nickname));
    parameters->Add(ConnectionDataKeys::authToken, textOrNull(authToken));
    parameters->Add(ConnectionDataKeys::spawnPlayer, TypedValue(spawnPlayer));
    parameters->Add(ConnectionDataKeys::willStartLevel3, TypedValue(willStartLevel3));
    // Unlike those two, adminID is left out when absent or empty.
    if (adminID && !adminID->empty()) {
        parameters->Add(ConnectionDataKeys::adminID, TypedValue(*adminID));
    }
    _peer->OpCustom(static_cast<std::uint8_t>(Codes::OperationCodes::activeConnection), std::move(parameters),
                    static_cast<std::uint8_t>(CONNECTION_DATA_CHANNEL_ID));
}

}  // namespace Vornak::Common
