/*
 * Routes server messages to the networked objects of a match and keeps the registry of those
 * objects. State events are passed on at once, or buffered by id until the object spawns. Remote
 * calls wait in a queue until the peer's interpolation time reaches their stamp; LateUpdate then
 * spawns, destroys or calls objects and afterwards runs the send tick. The registry is a map for
 * lookups by id plus a list for the send loop, and both must change together. The collections are
 * built when the scenes have loaded, and LateUpdate is held back until OnConnect supplies a peer.
 */
#include "game/net/messages/MessageManager.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "game/frame/events/EventAggregator.h"
#include "game/net/collections/NetworkBuffer.h"
#include "protocol/config/VocabularyNames.h"
#include "protocol/net/ClientValidator.h"
#include "protocol/net/ParameterKeys.h"
#include "protocol/records/InstantiateData.h"
#include "protocol/records/PlayerProgressData.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Vornak::Network {

namespace {

using Common::ClientValidator;
using Common::Codes::ObjectTypeID;
using Common::Codes::ParameterKeys;
using DravEngine::Network::DravNetworkView;
using DravEngine::Network::INetworkable;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using Events::Aggregators::EventAggregator;

// A value without a listed name is shown as its number, so messages about unknown codes can still
// be logged.
template <class E>
std::string NameOf(E value) {
    if (const auto name = base::EnumNamesOf<E>.NameOf(value)) return std::string(*name);
    return std::to_string(static_cast<int>(value));
}

// Gives null alike for a missing table, a missing key and a value of another type, so one null
// check covers all three. The pointer refers into the table and is valid only as long as the table
// is.
template <class T>
const T* Read(const ParameterTable* table, std::uint8_t key) {
    if (table == nullptr) return nullptr;
    const TypedValue* value = table->Find(key);
    return value != nullptr ? value->TryGet<T>() : nullptr;
}

// A present, non-null object id must be a 16-bit integer.
bool IdHasItsType(const ParameterTable& table) {
    const TypedValue* id = table.Find(ParameterKeys::objectID);
    return id == nullptr || id->IsNull() || id->TryGet<std::int16_t>() != nullptr;
}

}  // namespace

void MessageManager::Awake() {
    // The late step must not run before the connection is confirmed.
    SetEnabled(false);
    EventAggregator::OnPostScenesLoaded.Subscribe(this, &MessageManager::OnPostScenesLoaded);
    EventAggregator::OnPlayerDestroyed.Subscribe(this, &MessageManager::OnPlayerDestroyed);
}

void MessageManager::OnDestroy() {
    EventAggregator::OnPostScenesLoaded.Unsubscribe(this, &MessageManager::OnPostScenesLoaded);
    EventAggregator::OnPlayerDestroyed.Unsubscribe(this, &MessageManager::OnPlayerDestroyed);
}

// Starts every collection afresh, so objects, buffered states and queued calls of an earlier match
// do not carry over. The negative capacity case is cut to 0 before the cast to an unsigned size.
void MessageManager::OnPostScenesLoaded(engine::Component*, const DravEngine::Events::BaseEventArgs*) {
    const auto capacity = static_cast<std::size_t>(std::max(startCollectionsCapacity, 0));
    _networkObjects = decltype(_networkObjects)(capacity);
    _networkObjectsList.clear();
    _networkObjectsList.reserve(capacity);
    _networkSendBuffer = decltype(_networkSendBuffer)(capacity);
    _networkTemplates = decltype(_networkTemplates)(capacity);
    _networkPools = decltype(_networkPools)(capacity);
    _rpcBuffer.clear();
    _timer.Reset();
    for (const NetworkTemplates& entry : networkTemplates) {
        _networkTemplates.Add(entry.objectTypeID, ObjectData{entry.objectTemplate, entry.isPooled, entry.poolAmount});
        // Only types marked as pooled get a pool; Instantiate looks it up by type and throws if it
        // yields no object.
        if (!entry.isPooled) continue;
        auto pool = std::make_unique<Pool>(entry.objectTemplate, entry.poolAmount, 1);
        pool->CreateImmediately(nullptr);
        pool->DisableAll();
        _networkPools.Add(entry.objectTypeID, std::move(pool));
    }
}

void MessageManager::OnPlayerDestroyed(engine::Component*, const DravEngine::Events::BaseEventArgs*) {}

void MessageManager::OnConnect(std::shared_ptr<Common::IClientPeer> peer) {
    // The peer is set before the component is enabled, since LateUpdate leaves the queue alone
    // without one.
    _peer = std::move(peer);
    SetEnabled(true);
    // A second confirmation restarts the tick count too, or no tick would
    // run until the stopwatch caught up with the old count.
    _timer.Restart();
    _prevUpdateTime = 0;
}

// The queue, the registry and the peer are kept. Calls that still arrive are queued, and they run
// only once OnConnect enables the component again.
void MessageManager::OnDisconnect() {
    SetEnabled(false);
    _timer.Stop();
}

void MessageManager::OnEvent(const OperationResponse& eventData) {
    const ParameterTable* parameters = eventData.Parameters.get();
    const std::int16_t* id = Read<std::int16_t>(parameters, ParameterKeys::objectID);
    // The stamp is required here because Instantiate later reads it from buffered copies without
    // checking, and the id because it is dereferenced just below.
    if (!ClientValidator::IsNewStateEventDataValid(parameters) || id == nullptr ||
        Read<std::int32_t>(parameters, ParameterKeys::timestamp) == nullptr) {
        engine::Debug::LogError("Event data is invalid", this);
        return;
    }
    if (const NetworkObjectData* entry = FindLive(*id)) {
        Deliver(*entry, *parameters);
    } else {
        Buffer(*id, *parameters);
    }
    // Raised for each valid event, whether its state was delivered, buffered or dropped at a
    // buffer limit.
    OnEventReceive.Invoke(eventData);
}

void MessageManager::Buffer(std::int16_t id, const ParameterTable& parameters) {
    std::vector<ParameterTable>* states = _networkSendBuffer.Find(id);
    if (states == nullptr) {
        // The limit counts ids, not states: an id that already has a buffer is still served when
        // the limit is reached.
        if (static_cast<int>(_networkSendBuffer.Count()) >= maxBufferedObjects) {
            if (!_bufferFullLogged) {
                engine::Debug::LogError("States are kept for at most " + std::to_string(maxBufferedObjects) +
                                            " objects not yet spawned; states of further ids are dropped",
                                        this);
                // One log per full spell; Instantiate and Destroy clear the flag once there is
                // room for another id.
                _bufferFullLogged = true;
            }
            return;
        }
        _networkSendBuffer.Add(id, {});
        states = _networkSendBuffer.Find(id);
    }
    // The newest are the ones a spawn can still replay.
    if (static_cast<int>(states->size()) >= maxBufferedStatesPerObject && !states->empty()) {
        states->erase(states->begin());
    }
    if (maxBufferedStatesPerObject > 0) states->push_back(parameters);
}

int MessageManager::BufferedStateCount() const {
    int count = 0;
    for (const auto& [id, states] : _networkSendBuffer) count += static_cast<int>(states.size());
    return count;
}

// Checks just what queueing needs, the stamp and the type of the id. The full validation waits
// until the call is handled, so a call can pass here and still be rejected later.
void MessageManager::OnOperationResponse(const OperationResponse& operationResponse,
                                         std::shared_ptr<Common::IClientPeer> peer) {
    const ParameterTable* parameters = operationResponse.Parameters.get();
    const auto code = static_cast<OperationCodes>(operationResponse.OperationCode);
    // The stamp the queue waits on, and the id, must be there with their types.
    const std::int32_t* timestamp = nullptr;
    if (code == OperationCodes::instantiate) {
        // For a spawn, the object id key holds the whole record, and the stamp comes from inside
        // it. Other calls carry the id and the stamp as separate parameters.
        const auto* data = Read<Common::Input::InstantiateData>(parameters, ParameterKeys::objectID);
        if (data == nullptr) {
            engine::Debug::LogError("Instantiate is not valid", this);
            return;
        }
        timestamp = &data->timestamp;
    } else {
        timestamp = Read<std::int32_t>(parameters, ParameterKeys::timestamp);
        // A destroy must name an object. Other calls may come without an id, as calls that address
        // no object do.
        const bool idValid =
            parameters != nullptr && IdHasItsType(*parameters) &&
            (code != OperationCodes::destroy || Read<std::int16_t>(parameters, ParameterKeys::objectID) != nullptr);
        if (timestamp == nullptr || !idValid) {
            engine::Debug::LogError(code == OperationCodes::destroy ? "Destroy is not valid!" : "RPC is not valid!",
                                    this);
            return;
        }
    }
    // A call that does not fit is refused rather than pushing out an older one. The flag limits
    // the log and the disconnect to once, until LateUpdate finds the queue below its limit again.
    if (static_cast<int>(_rpcBuffer.size()) >= maxQueuedRPCs) {
        if (!_queueFullLogged) {
            engine::Debug::LogError("The remote-call queue holds " + std::to_string(_rpcBuffer.size()) +
                                        " calls, its limit: the connection is closed",
                                    this);
            _queueFullLogged = true;
            if (peer) peer->Disconnect();
        }
        return;
    }
    // Calls stay in order of arrival and are not sorted by stamp. The stamp is copied out because
    // the pointer refers into the response's parameters.
    _rpcBuffer.push_back(RpcData{operationResponse, *timestamp, _prevRPCOrder++});
    OnRPCReceive.Invoke(operationResponse);
}

void MessageManager::LateUpdate() {
    // The conditions are tested again for each call, since handling one may disable the component.
    while (!_rpcBuffer.empty() && isActiveAndEnabled() && _peer) {
        const std::int32_t now = _peer->MainInterpolationTime();
        // Only the front call is compared, so one that is not yet due holds back those behind it.
        // With stamps 1000 and 900 and the time at 950 neither runs; at 1000 both do, in order of
        // arrival.
        if (DravEngine::Network::Collections::CompareStamps(_rpcBuffer.front().timestamp, now) > 0) break;
        // Off the queue first: a call that throws leaves it all the same.
        const OperationResponse response = std::move(_rpcBuffer.front().data);
        _rpcBuffer.pop_front();
        // An exception, such as the ones Instantiate throws for an unknown type or an exhausted
        // pool, costs that call alone; the rest of the queue and the send tick still run.
        try {
            HandleRPC(response);
        } catch (const std::exception& error) {
            engine::Debug::LogException(error, this);
        }
    }
    if (static_cast<int>(_rpcBuffer.size()) < maxQueuedRPCs) _queueFullLogged = false;
    SendTick();
}

void MessageManager::SendTick() {
    if (_timer.ElapsedMilliseconds() - _prevUpdateTime < updateTimeMs) return;
    // Advancing by the interval instead of to the current time keeps the remainder, so the average
    // rate holds. With an interval of 50 and 130 ms elapsed, this frame ticks and the count
    // becomes 50; the next frame ticks again and it becomes 100. At most one tick runs per frame.
    _prevUpdateTime += updateTimeMs;
    bool anyGone = false;
    // By index: a send may spawn or destroy nothing, but a listener may end the match.
    for (std::size_t i = 0; i < _networkObjectsList.size(); ++i) {
        // A copy, because the list may change while the object's own code runs.
        const NetworkObjectData entry = _networkObjectsList[i];
        if (!entry.alive()) {
            // Dead entries are only noted here; erasing one now would shift the list and make the
            // loop skip the next object.
            anyGone = true;
            continue;
        }
        entry.networkObject->OnNetworkSend();
        // The view is fetched after the send, which may have destroyed it.
        if (DravNetworkView* view = entry.networkView.get()) view->OnNetworkSend.Invoke(view->IsMine());
    }
    if (!anyGone) return;
    // The ids are gathered first because FindLive erases dead entries from the very list being
    // walked.
    std::vector<std::int16_t> gone;
    for (const NetworkObjectData& entry : _networkObjectsList) {
        if (!entry.alive()) gone.push_back(entry.id);
    }
    for (const std::int16_t id : gone) FindLive(id);
}

// Besides looking up, it removes an entry whose object is gone, so the id becomes free for a new
// spawn. The pointer refers into the registry; callers that go on to run game code copy the entry
// first, as that code may change the registry.
const MessageManager::NetworkObjectData* MessageManager::FindLive(std::int16_t id) {
    const NetworkObjectData* entry = _networkObjects.Find(id);
    if (entry == nullptr) return nullptr;
    if (entry->alive()) return entry;
    Unregister(id);
    return nullptr;
}

void MessageManager::Unregister(std::int16_t id) {
    NetworkObjectData entry;
    // The map hands out the removed entry, which is then used to find its twin in the list. An
    // unknown id changes nothing.
    if (!_networkObjects.Remove(id, entry)) return;
    const auto at = std::find(_networkObjectsList.begin(), _networkObjectsList.end(), entry);
    if (at != _networkObjectsList.end()) _networkObjectsList.erase(at);
}

void MessageManager::Deliver(const NetworkObjectData& entry, const ParameterTable& parameters) {
    // The argument may refer into the registry, which the receiving object can change, so a copy
    // is held for the event that follows.
    const NetworkObjectData held = entry;
    held.networkObject->OnNetworkReceive(parameters);
    if (DravNetworkView* view = held.networkView.get()) view->OnNetworkReceive.Invoke(parameters, view->IsMine());
}

// Any code other than the two lifecycle ones is treated as a call on an object or on the whole
// match.
void MessageManager::HandleRPC(const OperationResponse& response) {
    const auto code = static_cast<OperationCodes>(response.OperationCode);
    switch (code) {
        case OperationCodes::instantiate: return Instantiate(response);
        case OperationCodes::destroy: return Destroy(response);
        default: return Call(response, code);
    }
}

// Spawns an object in a fixed order: make or take it, set its identity, run its create calls,
// activate it if pooled, register it, then replay its buffered states. A repeated id or the type
// none ends early without raising OnRPCHandle.
void MessageManager::Instantiate(const OperationResponse& response) {
    const ParameterTable* parameters = response.Parameters.get();
    if (!ClientValidator::IsInstantiateOperationDataValid(parameters)) {
        engine::Debug::LogError("Instantiate is not valid", this);
        OnRPCHandle.Invoke(response);
        return;
    }
    const auto data = parameters->At(ParameterKeys::objectID).Get<Common::Input::InstantiateData>();
    // FindLive clears a dead entry on the way, so only a living object with this id blocks the
    // spawn.
    if (FindLive(data.objectID) != nullptr) {
        engine::Debug::LogWarning(
            "I'm already here! ID = " + std::to_string(data.objectID) + "; Type = " + NameOf(data.objectTypeID), this);
        return;
    }
    if (data.objectTypeID == ObjectTypeID::none) return;
    const ObjectData* type = _networkTemplates.Find(data.objectTypeID);
    if (type == nullptr || !type->objectTemplate) {
        throw base::ArgumentOutOfRangeException(NameOf(data.objectTypeID), "No network template fits the object type");
    }
    const TypedValue* extraFound = parameters->Find(ParameterKeys::instantiateExtras);
    const TypedValue extra = extraFound != nullptr ? *extraFound : TypedValue();
    const engine::Vector3 position(data.startPosition.Value().x, data.startPosition.Value().y, 0.0f);

    engine::GameObject* made = nullptr;
    DravEngine::Pool::PoolableComponent* pooled = nullptr;
    if (type->isPooled) {
        std::unique_ptr<Pool>* pool = _networkPools.Find(data.objectTypeID);
        pooled = pool != nullptr ? (*pool)->GetFreeObject(true) : nullptr;
        if (pooled == nullptr) {
            throw base::InvalidOperationException("The pool of " + NameOf(data.objectTypeID) +
                                                  " has no object to spawn");
        }
        made = &pooled->gameObject();
        made->transform().SetPosition(position);
    } else {
        made = &engine::Object::Instantiate(*type->objectTemplate, position, engine::Quaternion::identity);
    }

    INetworkable* networkable = made->GetComponentInChildren<INetworkable>(true);
    DravNetworkView* view = made->GetComponentInChildren<DravNetworkView>(true);
    // Both ways of making the object set only its position; the start rotation goes on the view's
    // transform, about the z axis alone.
    if (view != nullptr)
        view->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, data.startRotation.Value()));
    if (networkable != nullptr && view != nullptr) {
        const bool isMine = data.belongsToPlayer;
        // Objects of others get a request pool of size 0, since only the player's own object sends
        // input.
        view->OnInstantiate(
            data.objectID,
            std::make_unique<Common::ClientSendManager>(data.objectID, _peer, isMine ? view->StatesPoolAmount() : 0,
                                                        view->PoolElementUsingTimeMs(), &engine::Time::tickCount),
            isMine, _peer);
        // The interface pointer is tied to the component behind it, which lets the entry tell when
        // the object is gone.
        const NetworkObjectData entry{
            engine::Ref<INetworkable>::Of(*dynamic_cast<engine::Component*>(networkable), networkable), view,
            data.objectID};
        // The create calls come before activation and registration, so a pooled object is set up
        // before it is activated. A lookup by id from inside these calls does not find it yet.
        networkable->OnNetworkCreate(extra, type->isPooled);
        view->OnNetworkCreate.Invoke(extra, type->isPooled, isMine);
        if (pooled != nullptr) pooled->Activate();
        _networkObjects.Add(data.objectID, entry);
        _networkObjectsList.push_back(entry);

        std::vector<ParameterTable> states;
        // Taking the states out frees the id's place in the buffer. The object is already
        // registered, so further events reach it directly.
        if (_networkSendBuffer.Remove(data.objectID, states)) {
            const std::int32_t now = _peer ? _peer->MainInterpolationTime() : 0;
            for (const ParameterTable& state : states) {
                const std::int32_t stamp = state.At(ParameterKeys::timestamp).Get<std::int32_t>();
                // States that are too old are skipped. With a hold time of 1000 and the time at
                // 5000, a stamp of 3900 is 1100 old and is dropped, while 4200 is delivered; a
                // stamp still ahead gives a negative age and is delivered too.
                if (DravEngine::Network::Collections::CompareStamps(now, stamp) > maxSendBufferHoldTimeMs) continue;
                // A delivered state may end the object, and the remaining states then have no
                // receiver.
                if (!entry.alive()) break;
                Deliver(entry, state);
            }
        }
        if (_networkSendBuffer.Count() < static_cast<std::size_t>(std::max(maxBufferedObjects, 0))) {
            _bufferFullLogged = false;
        }
    }
    OnRPCHandle.Invoke(response);
}

void MessageManager::Destroy(const OperationResponse& response) {
    const ParameterTable* parameters = response.Parameters.get();
    if (!ClientValidator::IsDestroyOperationDataValid(parameters)) {
        engine::Debug::LogError("Destroy is not valid!", this);
        OnRPCHandle.Invoke(response);
        return;
    }
    const auto id = parameters->At(ParameterKeys::objectID).Get<std::int16_t>();
    // States buffered for the id go even if no object was spawned, or a later object with the same
    // id would replay them.
    if (_networkSendBuffer.Remove(id) &&
        _networkSendBuffer.Count() < static_cast<std::size_t>(std::max(maxBufferedObjects, 0))) {
        _bufferFullLogged = false;
    }
    const NetworkObjectData* found = FindLive(id);
    if (found == nullptr) {
        engine::Debug::LogWarning("There's nothing to destroy. ID = " + std::to_string(id), this);
        return;
    }
    const NetworkObjectData entry = *found;
    // The entry is copied and unregistered before the object is told, so a lookup by id during its
    // destroy call finds nothing and a new spawn can use the id.
    Unregister(id);
    entry.networkObject->OnNetworkDestroy();
    // The object's own call may already have removed the view, so it is checked only now.
    if (DravNetworkView* view = entry.networkView.get()) view->OnNetworkDestroy.Invoke(view->IsMine());
    OnRPCHandle.Invoke(response);
}

void MessageManager::Call(const OperationResponse& response, OperationCodes code) {
    const ParameterTable* parameters = response.Parameters.get();
    if (!ClientValidator::IsRPCDataValid(parameters, IsSignalRPC(code), IsGlobalRPC(code))) {
        engine::Debug::LogError("RPC is not valid!", this);
        OnRPCHandle.Invoke(response);
        return;
    }
    // The end of the match addresses no single object: its progress record goes to the event
    // aggregator's queue, and any object id is ignored.
    if (code == OperationCodes::gameOver) {
        const auto& progress = parameters->At(ParameterKeys::payload).Get<Common::Input::PlayerProgressData>();
        EventAggregator::OnPlayerProgressSaveReceived.AddToQueue(
            this, EventAggregator::PlayerProgressDataEventArgs(progress));
        OnRPCHandle.Invoke(response);
        return;
    }
    // A call without an id reaches no object here and is only announced through OnRPCHandle. One
    // whose object is gone is dropped with a warning and not announced.
    if (const auto* id = Read<std::int16_t>(parameters, ParameterKeys::objectID)) {
        const NetworkObjectData* found = FindLive(*id);
        if (found == nullptr) {
            engine::Debug::LogWarning(
                "RPC " + NameOf(code) + " was dropped because object with ID: " + std::to_string(*id) + " is not exist",
                this);
            return;
        }
        const NetworkObjectData entry = *found;
        entry.networkObject->OnRPC(code, *parameters);
        if (DravNetworkView* view = entry.networkView.get()) view->OnRPC.Invoke(code, *parameters, view->IsMine());
    }
    OnRPCHandle.Invoke(response);
}

// An unknown id and an object that is already gone both give an empty reference.
engine::Ref<engine::Component> MessageManager::GetNetworkBehaviour(std::int16_t objectID) {
    const NetworkObjectData* entry = FindLive(objectID);
    return entry != nullptr ? engine::Ref<engine::Component>(entry->networkObject->GetNetworkBehaviour())
                            : engine::Ref<engine::Component>();
}

// Membership in this list and the global one is passed to the validator, so a new call code that
// belongs to either must be listed there to be checked accordingly.
bool MessageManager::IsSignalRPC(OperationCodes code) const {
    return std::find(signalRPC.begin(), signalRPC.end(), code) != signalRPC.end();
}

bool MessageManager::IsGlobalRPC(OperationCodes code) const {
    return std::find(globalRPC.begin(), globalRPC.end(), code) != globalRPC.end();
}

}  // namespace Vornak::Network
