// The networked-object registry fed whatever a server frame decodes to:
// its operations and state events go in one by one, a frame of the client
// (with the interpolation clock 37 ms on) between them, over templates for
// creatures and pooled fruit. Nothing may crash or throw out of the
// registry, and what it holds stays within its bounds.

#include "engine/loop/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneSystem.h"
#include "fuzz/support/QuietEngine.h"
#include "game/frame/events/EventAggregator.h"
#include "game/net/clock/ServerTimeSynchronizer.h"
#include "game/net/messages/MessageManager.h"
#include "game/net/peer/ReceivedFrame.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"
#include "tests/support/ManualClientPeer.h"
#include "tests/support/NetworkReplicas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

using DWebSockets::Serialization::MessageSerializer;
using Vornak::Network::MessageManager;

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::abort();
}

// Built once and kept for the whole run, so an input has to leave it as it found it. Members are
// constructed in declaration order: typeRegister and pool must stay above serializer, whose
// constructor takes both. The game types are registered in the body, before the first frame is
// decoded.
struct World {
    World() : pool(10000), serializer(typeRegister, pool), driver(fuzz::QuietEngine::Get().engine()) {
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(typeRegister);
        engine::Engine& engine = fuzz::QuietEngine::Get().engine();
        engine.scenes().Register("Start", {});
        engine.Launch();
        creature = &engine::testing::RegisterReplicaTemplate("Creature", trace, false);
        fruit = &engine::testing::RegisterReplicaTemplate("Fruit", trace, true);
    }
    DWebSockets::Serialization::SerializationTypeRegister typeRegister;
    DWebSockets::Serialization::Caching::SingleBufferPool pool;
    MessageSerializer serializer;
    engine::HeadlessDriver driver;
    engine::testing::Trace trace;
    engine::Template* creature = nullptr;
    engine::Template* fruit = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    std::int32_t now = 1000;
    // now stays at 1000 and no ping is begun, so this clock stands still and serves the decoding
    // alone. The time that moves during the run is peer->serverTime below.
    DWebSockets::ServerTimeSynchronizer clock(5.0f, [&now] { return now; });
    std::vector<MessageSerializer::DeserializationData> messages;
    try {
        messages = DWebSockets::ProcessReceivedFrame(world.serializer, clock, std::span<const std::uint8_t>(data, size),
                                                     [] { return std::int32_t{77}; });
    } catch (const base::Exception&) {
        // A refused frame leaves before the level exists, so there is nothing to tear down on this
        // path.
        return 0;
    }

    engine::GameObject& level = engine::GameObject::Create("Level");
    level.AddComponent<Vornak::Events::Aggregators::EventAggregator>();
    auto& manager = level.AddComponent<MessageManager>();
    manager.networkTemplates = {{Vornak::Common::Codes::ObjectTypeID::player, world.creature, false, 0},
                                {Vornak::Common::Codes::ObjectTypeID::fruit, world.fruit, true, 2}};
    // The three limits are repeated as literals in the checks of the loop below; change both
    // together.
    manager.maxBufferedObjects = 16;
    manager.maxBufferedStatesPerObject = 4;
    manager.maxQueuedRPCs = 64;
    manager.signalRPC = {Vornak::Common::Codes::OperationCodes::shareStart};
    manager.globalRPC = {Vornak::Common::Codes::OperationCodes::leaderboard};
    Vornak::Events::Aggregators::EventAggregator::OnPostScenesLoaded.Force(nullptr);
    auto peer = std::make_shared<engine::testing::ManualClientPeer>();
    manager.OnConnect(peer);

    // Each message is followed by a clock advance and one step, and the bounds are read after that
    // step. With three messages the server time is 37, 74 and 111 ms past its start at the three
    // steps.
    for (const auto& message : messages) {
        const Vornak::Common::OperationResponse response(message.opRequest->OperationCode,
                                                         message.opRequest->Parameters);
        // Two branches are enough: a decoded frame yields operations and events only, which
        // ReceivedFrameProcess.cpp checks on its own.
        if (message.messageType == MessageSerializer::MessageType::operationType) {
            manager.OnOperationResponse(response, peer);
        } else {
            manager.OnEvent(response);
        }
        peer->serverTime += 37;
        world.driver.Step(1);
        // At most 16 objects with 4 states each, so 64 buffered states in total.
        if (manager.BufferedObjectCount() > 16 || manager.BufferedStateCount() > 16 * 4)
            Fail("states past their bounds\n");
        if (manager.QueuedRPCCount() > 64) Fail("the queue past its bound\n");
    }
    // The queue drains once the clock passes every stamp it can reach.
    peer->serverTime += 1'000'000;
    world.driver.Step(1);

    // The world outlives this input, so replicas made from its templates are destroyed one by one
    // along with the level; left alive, they would be found again by the next input.
    for (auto* replica : engine::Object::FindObjectsOfType<engine::testing::TestReplica>(true)) {
        engine::Object::Destroy(&replica->gameObject());
    }
    engine::Object::Destroy(&level);
    // The step runs after both kinds of Destroy and before the trace is cleared, so entries
    // recorded during the teardown do not reach the next input either.
    world.driver.Step(1);
    world.trace.Clear();
    return 0;
}
