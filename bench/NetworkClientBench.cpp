// The network client per frame at 60 frames a second against bare decoding
// of the same frames, in the same run: N replicated objects (10, 100, 500),
// a state for each every 100 ms (a sixth of them each frame) and the 100 ms
// send tick. "Client" is the frame's received bytes decoded by the peer's own
// frame processing, handed to the registry (state events to the replicas'
// interpolators) and one engine frame in which every replica steps its
// interpolator and the registry runs its queue and send tick. "Decode" is
// the same bytes through the same processing alone. The socket and the
// receive loop's thread are the second unit's and not part of this.
// Allocations per frame are counted on the main thread.

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounting.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"
#include "game/frame/events/EventAggregator.h"
#include "game/net/clock/ServerTimeSynchronizer.h"
#include "game/net/messages/MessageManager.h"
#include "game/net/peer/ReceivedFrame.h"
#include "game/net/transform/SimpleProjectileInterpolator.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/records/InstantiateData.h"
#include "protocol/records/SimpleProjectileTransformData.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"
#include "tests/support/ManualClientPeer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using DWebSockets::Serialization::MessageSerializer;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using Vornak::Common::Codes::ObjectTypeID;
using Vornak::Network::MessageManager;
using Vornak::Network::SimpleProjectileInterpolator;
using Bytes = std::vector<std::uint8_t>;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFrames = 600;  // ten seconds of frames, built before the measurement

// Holds what is needed to write and read frames. typeRegister and pool are declared before
// serializer because members are constructed in that order and the serializer's constructor takes
// both.
struct Codec {
    Codec() : pool(1 << 20), serializer(typeRegister, pool) {
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(typeRegister);
    }
    // Puts all requests into a single byte buffer, so one frame can carry the states of many
    // objects.
    Bytes Build(const std::vector<MessageSerializer::SerializationRequestData>& requests) const {
        return serializer.Serialize(requests);
    }
    static MessageSerializer::SerializationRequestData Request(MessageSerializer::MessageType type, std::uint8_t code,
                                                               ParameterTable table) {
        auto request = std::make_shared<DWebSockets::Serialization::OperationRequest>();
        request->OperationCode = code;
        request->Parameters = std::make_shared<ParameterTable>(std::move(table));
        return {type, request, {}};
    }
    DWebSockets::Serialization::SerializationTypeRegister typeRegister;
    DWebSockets::Serialization::Caching::SingleBufferPool pool;
    MessageSerializer serializer;
};

// Built on first use and shared by StateFrames and Decode, so frames are read with the same type
// registrations they were written with. StateFrames runs first in both benchmarks, which keeps the
// construction out of the measured loops.
const Codec& TheCodec() {
    static const Codec codec;
    return codec;
}

// Frame f carries, at server time 16.67 f ms, the states of the objects whose turn it is.
std::vector<Bytes> StateFrames(int objects) {
    std::vector<Bytes> frames;
    frames.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        // Whole milliseconds, rounded down: frame 1 is stamped 16, frame 6 is 100 and the last
        // one, frame 599, is 9983.
        const auto stamp = static_cast<std::int32_t>(f * 1000 / 60);
        std::vector<MessageSerializer::SerializationRequestData> states;
        for (int id = 1; id <= objects; ++id) {
            // Gives each object one state in every six frames, staggered by id. With 10 objects,
            // frame 0 carries only id 6, while frame 5 carries ids 1 and 7.
            if ((f + id) % 6 != 0) continue;
            // Parameter 1 is the object's id, 2 the stamp and 3 the transform.
            // Replica::OnNetworkReceive reads 2 and 3 back by the same keys and exact types, so
            // the two places have to change together. The first coordinate grows with the stamp,
            // 0.1 for every 100 ms, so successive states differ.
            states.push_back(
                Codec::Request(MessageSerializer::MessageType::eventType, 0,
                               {{1, static_cast<std::int16_t>(id)},
                                {2, stamp},
                                {3, TypedValue::Custom(Vornak::Common::Input::SimpleProjectileTransformData(
                                        {0.001f * static_cast<float>(stamp), static_cast<float>(id % 50)}))}}));
        }
        // A frame without states still takes its place as an empty buffer, so that the index f
        // keeps matching the frame's time. This happens only with fewer than six objects.
        frames.push_back(states.empty() ? Bytes() : TheCodec().Build(states));
    }
    return frames;
}

// Inserts each state into its interpolator and steps it once a frame.
class Replica : public engine::Component, public DravEngine::Network::INetworkable {
public:
    void OnNetworkSend() override {}
    // Uses _interpolator unchecked, so OnNetworkCreate must have run before the first state
    // arrives.
    void OnNetworkReceive(const ParameterTable& data) override {
        _interpolator->Insert(data.At(3).Get<Vornak::Common::Input::SimpleProjectileTransformData>(),
                              data.At(2).Get<std::int32_t>(), false, false);
    }
    void OnRPC(OperationCodes, const ParameterTable&) override {}
    // Finds the interpolator and the view on its own game object, so the template has to add both
    // next to this component.
    void OnNetworkCreate(const TypedValue&, bool) override {
        _interpolator = GetComponent<SimpleProjectileInterpolator>();
        _interpolator->accumulatesLag = false;
        _interpolator->Initialize(*GetComponent<DravEngine::Network::DravNetworkView>());
    }
    void OnNetworkDestroy() override {}
    engine::Component* GetNetworkBehaviour() override { return this; }

protected:
    // The null test covers frames that run before OnNetworkCreate has set the pointer. The output
    // is a member, so the same object is reused at each step.
    void Update() override {
        if (_interpolator != nullptr) _interpolator->Step(_output, 17);
    }

private:
    SimpleProjectileInterpolator* _interpolator = nullptr;
    SimpleProjectileInterpolator::SimpleProjectileInterpolationOutput _output;
};

// Builds a launched engine with one empty scene, registered before Launch. Console logging is off
// so that printing does not enter the measurement, and BM_Client and BM_EmptyFrame both use this
// setup so their figures can be set against each other.
std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineSettings settings;
    settings.logToConsole = false;
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    auto made = std::make_unique<engine::Engine>(std::move(settings), std::make_unique<engine::ManualClockSource>());
    made->scenes().Register("Bench", {});
    made->Launch();
    return made;
}

// The decoding step of both BM_Client and BM_Decode. Since they share it, the difference between
// their times is the work of the registry, the replicas and the engine frame. The synchronizer
// belongs to the caller and lives across frames; an empty frame returns before reaching it.
std::vector<MessageSerializer::DeserializationData> Decode(DWebSockets::ServerTimeSynchronizer& clock,
                                                           const Bytes& frame) {
    if (frame.empty()) return {};
    return DWebSockets::ProcessReceivedFrame(TheCodec().serializer, clock, frame, [] { return std::int32_t{0}; });
}

void BM_Client(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    // Built before the engine and the counter, so that encoding is neither timed nor counted.
    const std::vector<Bytes> frames = StateFrames(objects);
    auto engine = MakeEngine();
    engine::Template& projectile = engine::Resources::RegisterTemplate("Projectile", [](engine::GameObject& root) {
        root.AddComponent<DravEngine::Network::DravNetworkView>();
        root.AddComponent<SimpleProjectileInterpolator>();
        root.AddComponent<Replica>();
    });
    engine::GameObject& level = engine::GameObject::Create("Level");
    level.AddComponent<Vornak::Events::Aggregators::EventAggregator>();
    auto& manager = level.AddComponent<MessageManager>();
    // Ties the type id to the template; the creation messages below name the same id, spit, to get
    // this projectile.
    manager.networkTemplates = {{ObjectTypeID::spit, &projectile, false, 0}};
    Vornak::Events::Aggregators::EventAggregator::OnPostScenesLoaded.Force(nullptr);
    auto peer = std::make_shared<engine::testing::ManualClientPeer>();
    // The peer adds no delay of its own, because the loop below already sets the server time 100
    // ms behind the states.
    peer->interpolationDelay = 0;
    manager.OnConnect(peer);
    // Creates the objects under ids 1 to N, the same ids StateFrames writes into its states.
    for (int id = 1; id <= objects; ++id) {
        manager.OnOperationResponse(
            Vornak::Common::OperationResponse(
                0, std::make_shared<ParameterTable>(ParameterTable{
                       {1, TypedValue::Custom(Vornak::Common::Input::InstantiateData(
                               static_cast<std::int16_t>(id), ObjectTypeID::spit, -1000, false, {}, 0.0f))}})),
            peer);
    }
    // One frame outside the counter, so that work left over from connecting and creating does not
    // count towards the measured frames.
    engine->RunFrame(kFrameTime);
    DWebSockets::ServerTimeSynchronizer clock(5.0f, [] { return std::int32_t{0}; });
    long allocations = 0;
    int f = 0;
    {
        // The counter lives only in this block. Its total is copied out before the block ends, and
        // reporting comes afterwards, so what the report allocates is not included.
        engine::testing::AllocationCounter count;
        for (auto _ : state) {
            // The render time trails the states by 100 ms.
            peer->serverTime = static_cast<std::int32_t>(f * 1000 / 60) - 100;
            // The frame's events go in before RunFrame, so receiving comes ahead of the replicas'
            // update. Each response shares the decoded parameter table through its pointer.
            for (const auto& message : Decode(clock, frames[static_cast<std::size_t>(f)])) {
                manager.OnEvent(
                    Vornak::Common::OperationResponse(message.opRequest->OperationCode, message.opRequest->Parameters));
            }
            engine->RunFrame(kFrameTime);
            f = (f + 1) % kFrames;
            // Starting over would throw the stamps back from 9983 to 0 while the interpolators
            // still hold the newest states, and the run would measure something else. The fixed
            // iteration count keeps f from getting back to 0.
            if (f == 0) state.SkipWithError("ran past the built frames");
        }
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations);
    // Shows in the results whether the registry really held all N objects during the run.
    state.counters["registered"] = manager.RegisteredCount();
}

// Sets up no engine, registry or replicas. DoNotOptimize keeps the decoded messages from being
// dropped as unused.
void BM_Decode(benchmark::State& state) {
    const std::vector<Bytes> frames = StateFrames(static_cast<int>(state.range(0)));
    DWebSockets::ServerTimeSynchronizer clock(5.0f, [] { return std::int32_t{0}; });
    long allocations = 0;
    int f = 0;
    {
        engine::testing::AllocationCounter count;
        for (auto _ : state) {
            benchmark::DoNotOptimize(Decode(clock, frames[static_cast<std::size_t>(f)]));
            f = (f + 1) % kFrames;
        }
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations);
}

// The frame's fixed part: the same engine and registry with nothing registered.
void BM_EmptyFrame(benchmark::State& state) {
    auto engine = MakeEngine();
    engine::GameObject& level = engine::GameObject::Create("Level");
    level.AddComponent<Vornak::Events::Aggregators::EventAggregator>();
    auto& manager = level.AddComponent<MessageManager>();
    Vornak::Events::Aggregators::EventAggregator::OnPostScenesLoaded.Force(nullptr);
    manager.OnConnect(std::make_shared<engine::testing::ManualClientPeer>());
    // The same warm-up frame as in BM_Client, so both start counting after the first frame's work.
    engine->RunFrame(kFrameTime);
    long allocations = 0;
    {
        engine::testing::AllocationCounter count;
        for (auto _ : state) engine->RunFrame(kFrameTime);
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations);
}

}  // namespace

// The count is fixed at 599, one less than the frames built: f runs from 0 up to 599 and never
// wraps. Letting the library choose the count would run BM_Client past its frames and into its
// error.
BENCHMARK(BM_EmptyFrame)->Iterations(kFrames - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Client)->Arg(10)->Arg(100)->Arg(500)->Iterations(kFrames - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode)->Arg(10)->Arg(100)->Arg(500)->Iterations(kFrames - 1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
