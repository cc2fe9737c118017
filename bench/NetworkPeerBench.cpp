// The in-house peer's cost per frame at 60 frames a second: the engine frame
// in which the peer takes the frame's received states from its socket,
// decodes them, hands them to the main thread (where a listener reads each
// state's id, stamp and record) and sends the player's input; beside it, in
// the same run, the bare decoding of the same frames, an empty frame, and an
// empty frame timed between the same pauses as the peer's.
//
// N entities send a state each every 100 ms, spread over the frames as a
// server's ticks would: about N/6 states a frame, in one aggregated frame.
// The server is the tests' loopback game server on the simulated clock; what
// happens on the other threads before the frame (the server sending, the
// socket receiving) is outside the timed part. Heap allocations per frame are
// counted on the main thread only (operator new is counted in this program).
#include "bench/support/AllocationCounting.h"
#include "engine/object/GameObject.h"
#include "game/frame/threading/AmbitThreadDispatcher.h"
#include "game/frame/threading/DispatchGate.h"
#include "game/net/peer/DWSClientPeer.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/records/NetworkTransformData.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/LoopbackGameServer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using DravEngine::Threading::AmbitThreadDispatcher;
using DWebSockets::DWSClientPeer;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;
using engine::testing::LoopbackGameServer;
using Serializer = DWebSockets::Serialization::MessageSerializer;

constexpr int kFramesPerPeriod = 6;  // 100 ms at 60 frames a second
constexpr float kFrameTime = 1.0f / 60.0f;

class Host : public engine::Component {};

// The states of one frame of each period: entities whose id falls in that frame's share.
std::vector<std::vector<std::uint8_t>> StateFrames(const LoopbackGameServer& server, int entities) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int slot = 0; slot < kFramesPerPeriod; ++slot) {
        std::vector<LoopbackGameServer::Message> states;
        for (int entity = slot; entity < entities; entity += kFramesPerPeriod) {
            const Vornak::Common::Input::NetworkTransformData record({static_cast<float>(entity), 2.5f}, 90.0f, 3.0f,
                                                                     1000 + entity, 1.0f, {}, {}, false);
            states.push_back(LoopbackGameServer::Event(
                0,
                {{1, static_cast<std::int16_t>(entity)}, {2, std::int32_t{123'456}}, {3, TypedValue::Custom(record)}}));
        }
        if (!states.empty()) frames.push_back(server.Build(states));
    }
    return frames;
}

struct Rig {
    Rig() : server(h) {
        h.Launch();
        engine::GameObject& level = engine::GameObject::Create("Level");
        host = &level.AddComponent<Host>();
        dispatcher = &level.AddComponent<AmbitThreadDispatcher>();
        auto typeRegister = std::make_unique<DWebSockets::Serialization::SerializationTypeRegister>();
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(*typeRegister);
        DWSClientPeer::LevelAccess access;
        access.queue = [this] { return dispatcher->Gate(); };
        access.dispatcher = [this] { return dispatcher; };
        peer = std::make_unique<DWSClientPeer>(h.engine(), *host, std::move(typeRegister), DWSClientPeer::Settings{},
                                               std::move(access));
        peer->SetTimePingInterval(1000);
        // What a replica reads of each state.
        peer->OnReceiveEvent().Add([this](const Vornak::Common::OperationResponse& state) {
            const ParameterTable& table = *state.Parameters;
            read += table.At(1).Get<std::int16_t>() + table.At(2).Get<std::int32_t>();
            benchmark::DoNotOptimize(table.At(3).Get<Vornak::Common::Input::NetworkTransformData>());
        });
        server.Watch(*peer);
        peer->Connect(server.url());
        const int before = static_cast<int>(server.receivedMessages(Serializer::MessageType::pingType).size());
        server.FramesUntil([&] {
            return static_cast<int>(server.receivedMessages(Serializer::MessageType::pingType).size()) > before;
        });
    }
    ~Rig() {
        server.Unwatch();
        peer.reset();
    }

    engine::testing::HeadlessEngine h{kFrameTime};
    LoopbackGameServer server;
    Host* host = nullptr;
    AmbitThreadDispatcher* dispatcher = nullptr;
    std::unique_ptr<DWSClientPeer> peer;
    std::int64_t read = 0;
};

void BM_PeerFrame(benchmark::State& state) {
    Rig rig;
    const auto frames = StateFrames(rig.server, static_cast<int>(state.range(0)));
    auto input = std::make_shared<ParameterTable>(ParameterTable{{1, std::int16_t{0}}, {2, std::int32_t{0}}});
    long allocations = 0;
    std::size_t frame = 0;
    const bool sendInput = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!frames.empty()) rig.server.SendNow(frames[frame % frames.size()]);
        ++frame;
        rig.server.Prepare(kFrameTime);
        input->Set(2, static_cast<std::int32_t>(frame));
        state.ResumeTiming();
        const engine::testing::AllocationCounter count;
        if (sendInput) rig.peer->OpCustom(2, input, 1);
        rig.h.engine().RunFrame(kFrameTime);
        allocations += count.allocations();
    }
    bench::ReportAllocations(state, allocations, "allocs/frame");
    state.counters["states/frame"] = static_cast<double>(state.range(0)) / kFramesPerPeriod;
}

void BM_BareDecoding(benchmark::State& state) {
    engine::testing::HeadlessEngine h;
    const LoopbackGameServer server(h);
    const auto frames = StateFrames(server, static_cast<int>(state.range(0)));
    DWebSockets::Serialization::SerializationTypeRegister typeRegister;
    Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(typeRegister);
    DWebSockets::Serialization::Caching::SingleBufferPool pool(10000);
    const Serializer serializer(typeRegister, pool);
    std::size_t frame = 0;
    long allocations = 0;
    {
        const engine::testing::AllocationCounter count;
        for (auto _ : state) benchmark::DoNotOptimize(serializer.Deserialize(frames[frame++ % frames.size()]));
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations, "allocs/frame");
}

void BM_EmptyFrame(benchmark::State& state) {
    engine::testing::HeadlessEngine h{kFrameTime};
    h.Launch();
    for (auto _ : state) h.engine().RunFrame(kFrameTime);
}

// Arguments: entities, and whether the input goes out. 0 entities without input is the
// peer's idle frame; the rows without input show what the input's send costs.
// The empty frame timed as the peer's is, between the same pauses around the server's settling:
// what the timing itself and a settled engine add.
void BM_PausedEmptyFrame(benchmark::State& state) {
    engine::testing::HeadlessEngine h{kFrameTime};
    LoopbackGameServer server(h);
    h.Launch();
    for (auto _ : state) {
        state.PauseTiming();
        server.Prepare(kFrameTime);
        state.ResumeTiming();
        h.engine().RunFrame(kFrameTime);
    }
}

BENCHMARK(BM_PeerFrame)
    ->ArgsProduct({{10, 100, 500}, {1}})
    ->ArgsProduct({{0, 100, 500}, {0}})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDecoding)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PausedEmptyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
