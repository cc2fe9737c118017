// The game-server codec against MessagePack on the same values: one
// aggregated frame of 20 creature state events, and one input operation,
// each written and read back.
//
// Both sides start from the same parameter tables and the MessagePack
// decoder ends in the same tables (the schema of keys 1, 2 and 3 is known to
// it, as it must be: MessagePack does not keep a 16-bit integer apart from a
// 32-bit one), so the ratio is the codec's alone. MessagePack writes the
// records as arrays of all their fields, the way its struct adaptors do; a
// second MessagePack decoder into plain structs shows its best case.
// MessagePack's encoder and decoder are flattened (every step inlined into
// them): what the compiler chose to inline otherwise moved MessagePack's
// instructions by 14 % when only this file's other code changed. Writing
// is measured twice: into a new exact-size array per frame, and into one
// array kept across frames (for MessagePack its packer's own buffer, which
// then needs no copy).
// Allocations per iteration are counted on the main thread.
#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <cstdint>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/records/InputData.h"
#include "protocol/records/NetworkTransformData.h"
#include "protocol/serialization/ByteSerializer.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"

namespace {

using namespace DWebSockets::Serialization;
using Vornak::Common::Input::InputData;
using Vornak::Common::Input::NetworkTransformData;
using MessageType = MessageSerializer::MessageType;
using Requests = std::vector<MessageSerializer::SerializationRequestData>;
using Messages = std::vector<MessageSerializer::DeserializationData>;

// A register filled by `fill`, and the network client's pool of one 10,000-byte buffer.
struct Codec {
    explicit Codec(void (*fill)(SerializationTypeRegister&)) { fill(typeRegister); }
    SerializationTypeRegister typeRegister;
    Caching::SingleBufferPool pool{10000};
    MessageSerializer serializer{typeRegister, pool};
};

// A stand-in creature state of similar size with a plain writer (every field
// as it stands, 32 bytes): the same frame without the cost of quantisation,
// so that the frame and typed-value layers are measured alone.
struct RawState {
    uint8_t changes;
    float x, y, rotation, speed;
    int32_t mass;
    float opacity;
    int32_t animState;
    uint8_t skin;
    bool hasCrown;
    uint8_t dangerType;
    friend bool operator==(const RawState&, const RawState&) = default;
};

// Every field of a stand-in record in order, for its writer, its reader and MessagePack.
template <class Raw, class Visitor>
void VisitFields(Raw& raw, Visitor&& visit) {
    visit(raw.changes);
    visit(raw.x);
    visit(raw.y);
    visit(raw.rotation);
    visit(raw.speed);
    visit(raw.mass);
    visit(raw.opacity);
    visit(raw.animState);
    visit(raw.skin);
    visit(raw.hasCrown);
    visit(raw.dangerType);
}

RawState ToRaw(const NetworkTransformData& state) {
    return {static_cast<uint8_t>(state.changes),
            state.position.Value().x,
            state.position.Value().y,
            state.rotation.Value(),
            state.speed.Value(),
            state.mass,
            state.opacity.Value(),
            static_cast<int32_t>(state.animState),
            static_cast<uint8_t>(state.skin),
            state.hasCrown,
            static_cast<uint8_t>(state.dangerType)};
}

void RegisterRawState(SerializationTypeRegister& typeRegister) {
    typeRegister.RegisterCustomType(
        CustomType::Of<RawState>(), 6,
        // Straight into the frame, as the game's records are written.
        SerializationTypeRegister::WriteHandler([](const CustomValue& value, std::span<uint8_t> data, int32_t& at) {
            VisitFields(value.Get<RawState>(), [&](const auto& field) { ByteSerializer::Serialize(field, data, at); });
        }),
        [](std::span<const uint8_t> data, int32_t& at) {
            RawState raw{};
            VisitFields(raw, [&](auto& field) { ByteSerializer::Deserialize(field, data, at); });
            return CustomValue::Make(raw);
        });
}

MessageSerializer::SerializationRequestData Message(MessageType type, uint8_t code, ParameterTable table) {
    auto request = std::make_shared<OperationRequest>();
    request->OperationCode = code;
    request->Parameters = std::make_shared<ParameterTable>(std::move(table));
    return {type, std::move(request), {}};
}

// Moving creatures: position, rotation and speed change every state; every
// fourth also its mass, every fifth its animation; the run's last carries key 0.
Requests StateFrame() {
    using Flags = NetworkTransformData::ChangeFlags;
    Requests requests;
    for (int i = 0; i < 20; ++i) {
        NetworkTransformData state({-40.0f + 3.5f * i, 12.25f - 1.5f * i}, 15.0f * i, 4.0f + 0.25f * i, 1000 + 37 * i,
                                   1.0f, static_cast<NetworkTransformData::AnimationState>(i % 5 == 0 ? 2 : 0),
                                   Vornak::Common::Config::SkinID::doggy, i == 3);
        state.changes = Flags::position | Flags::rotation | Flags::speed;
        if (i % 4 == 0) state.changes = state.changes | Flags::mass;
        if (i % 5 == 0) state.changes = state.changes | Flags::animState;
        state.dangerType = static_cast<NetworkTransformData::DangerType>(i % 3);
        ParameterTable table = {{1, static_cast<std::int16_t>(100 + i)},
                                {2, std::int32_t{123456 + 16 * i}},
                                {3, TypedValue::Custom(state)}};
        if (i == 19) table.Add(0, TypedValue());
        requests.push_back(Message(MessageType::eventType, 0, std::move(table)));
    }
    return requests;
}

Requests RawStateFrame() {
    Requests requests = StateFrame();
    for (auto& request : requests) {
        auto table = std::make_shared<ParameterTable>(*request.opRequest->Parameters);
        table->Set(3, TypedValue::Custom(ToRaw(table->At(3).Get<NetworkTransformData>())));
        request = Message(request.messageType, request.opRequest->OperationCode, std::move(*table));
    }
    return requests;
}

Requests InputOperation() {
    InputData input({0.8f, -0.6f}, 5.0f);
    input.buttons = 0b101;
    return {Message(MessageType::operationType, 2,
                    {{1, std::int16_t{7}}, {2, std::int32_t{98765}}, {3, TypedValue::Custom(input)}})};
}

// --- MessagePack: the same messages as [type, code, {key: value}] ---

void PackRecord(msgpack::packer<msgpack::sbuffer>& packer, const CustomValue& value) {
    if (const auto* raw = value.TryGet<RawState>()) {
        packer.pack_array(11);
        VisitFields(*raw, [&](const auto& field) { packer.pack(field); });
    } else if (const auto* state = value.TryGet<NetworkTransformData>()) {
        packer.pack_array(11);
        packer.pack(static_cast<uint8_t>(state->changes));
        packer.pack(state->position.Value().x);
        packer.pack(state->position.Value().y);
        packer.pack(state->rotation.Value());
        packer.pack(state->speed.Value());
        packer.pack(state->mass);
        packer.pack(state->opacity.Value());
        packer.pack(static_cast<int32_t>(state->animState));
        packer.pack(static_cast<uint8_t>(state->skin));
        packer.pack(state->hasCrown);
        packer.pack(static_cast<uint8_t>(state->dangerType));
    } else {
        const auto& input = value.Get<InputData>();
        packer.pack_array(4);
        packer.pack(input.direction.Value().x);
        packer.pack(input.direction.Value().y);
        packer.pack(input.radius.Value());
        packer.pack(input.buttons);
    }
}

void PackValue(msgpack::packer<msgpack::sbuffer>& packer, const TypedValue& value) {
    switch (value.Code()) {
        case TypeCode::nullType: packer.pack_nil(); break;
        case TypeCode::shortType: packer.pack(value.Get<std::int16_t>()); break;
        case TypeCode::intType: packer.pack(value.Get<std::int32_t>()); break;
        case TypeCode::customType: PackRecord(packer, value.Get<CustomValue>()); break;
        default: std::abort();  // not in these frames
    }
}

// The frame into the packer's buffer, which is cleared first.
[[gnu::flatten]] void PackMessages(const Requests& requests, msgpack::sbuffer& buffer) {
    buffer.clear();
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(static_cast<uint32_t>(requests.size()));
    for (const auto& request : requests) {
        packer.pack_array(3);
        packer.pack(static_cast<uint8_t>(request.messageType));
        packer.pack(request.opRequest->OperationCode);
        packer.pack_map(static_cast<uint32_t>(request.opRequest->Parameters->Count()));
        for (const auto& entry : *request.opRequest->Parameters) {
            packer.pack(entry.key);
            PackValue(packer, entry.value);
        }
    }
}

std::vector<uint8_t> MsgPackEncode(const Requests& requests, msgpack::sbuffer& buffer) {
    PackMessages(requests, buffer);
    // The same contract as ours: a new array of exactly the frame's size.
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

TypedValue UnpackRecord(const msgpack::object& object, uint8_t code, bool raw) {
    const msgpack::object* field = object.via.array.ptr;
    if (raw) {
        RawState state{};
        VisitFields(state, [&](auto& out) { out = (field++)->as<std::decay_t<decltype(out)>>(); });
        return TypedValue::Custom(state);
    }
    if (code == 2) {
        InputData input({field[0].as<float>(), field[1].as<float>()}, field[2].as<float>());
        input.buttons = field[3].as<uint8_t>();
        return TypedValue::Custom(input);
    }
    NetworkTransformData state({field[1].as<float>(), field[2].as<float>()}, field[3].as<float>(), field[4].as<float>(),
                               field[5].as<int32_t>(), field[6].as<float>(),
                               static_cast<NetworkTransformData::AnimationState>(field[7].as<int32_t>()),
                               static_cast<Vornak::Common::Config::SkinID>(field[8].as<uint8_t>()),
                               field[9].as<bool>());
    state.changes = static_cast<NetworkTransformData::ChangeFlags>(field[0].as<uint8_t>());
    state.dangerType = static_cast<NetworkTransformData::DangerType>(field[10].as<uint8_t>());
    return TypedValue::Custom(state);
}

[[gnu::flatten]] Messages MsgPackDecode(const std::vector<uint8_t>& frame, bool raw) {
    const msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(frame.data()), frame.size());
    const msgpack::object_array& array = handle.get().via.array;
    Messages messages;
    messages.reserve(array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        const msgpack::object* parts = array.ptr[i].via.array.ptr;
        auto request = std::make_shared<OperationRequest>();
        request->OperationCode = parts[1].as<uint8_t>();
        request->Parameters = std::make_shared<ParameterTable>();
        const msgpack::object_map& map = parts[2].via.map;
        for (uint32_t k = 0; k < map.size; ++k) {
            const uint8_t key = map.ptr[k].key.as<uint8_t>();
            const msgpack::object& value = map.ptr[k].val;
            switch (key) {
                case 1: request->Parameters->Add(key, value.as<std::int16_t>()); break;
                case 2: request->Parameters->Add(key, value.as<std::int32_t>()); break;
                case 3: request->Parameters->Add(key, UnpackRecord(value, request->OperationCode, raw)); break;
                default: request->Parameters->Add(key, TypedValue()); break;
            }
        }
        messages.push_back({static_cast<MessageType>(parts[0].as<uint8_t>()), std::move(request), {}});
    }
    return messages;
}

// MessagePack's best case: straight into plain structs, no parameter tables.
struct PlainState {
    uint8_t type, code;
    int16_t id;
    int32_t time;
    NetworkTransformData state;
    bool last;
};

[[gnu::flatten]] std::vector<PlainState> MsgPackDecodePlain(const std::vector<uint8_t>& frame) {
    const msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(frame.data()), frame.size());
    const msgpack::object_array& array = handle.get().via.array;
    std::vector<PlainState> states(array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        const msgpack::object* parts = array.ptr[i].via.array.ptr;
        PlainState& out = states[i];
        out.type = parts[0].as<uint8_t>();
        out.code = parts[1].as<uint8_t>();
        const msgpack::object_map& map = parts[2].via.map;
        for (uint32_t k = 0; k < map.size; ++k) {
            switch (map.ptr[k].key.as<uint8_t>()) {
                case 0: out.last = true; break;
                case 1: out.id = map.ptr[k].val.as<int16_t>(); break;
                case 2: out.time = map.ptr[k].val.as<int32_t>(); break;
                default: out.state = UnpackRecord(map.ptr[k].val, out.code, false).Get<NetworkTransformData>();
            }
        }
    }
    return states;
}

template <class Body>
void Measure(benchmark::State& state, std::size_t frameBytes, Body body) {
    long allocations = 0;
    {
        const engine::testing::AllocationCounter count;
        for (auto _ : state) body();
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations, "allocs");
    state.counters["bytes"] = static_cast<double>(frameBytes);
}

// The stand-in frame goes through a register of its stand-in record, the others through the game's.
const MessageSerializer& SerializerFor(Requests (*make)()) {
    static const Codec game(&Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes);
    static const Codec standIn(&RegisterRawState);
    return make == &RawStateFrame ? standIn.serializer : game.serializer;
}

void BM_Ours_Encode(benchmark::State& state, Requests (*make)()) {
    const Requests requests = make();
    const MessageSerializer& serializer = SerializerFor(make);
    Measure(state, serializer.Serialize(requests).size(),
            [&] { benchmark::DoNotOptimize(serializer.Serialize(requests)); });
}

void BM_Ours_Decode(benchmark::State& state, Requests (*make)()) {
    const MessageSerializer& serializer = SerializerFor(make);
    const std::vector<uint8_t> frame = serializer.Serialize(make());
    Measure(state, frame.size(), [&] { benchmark::DoNotOptimize(serializer.Deserialize(frame)); });
}

// Into one array kept across frames, as a sender that owns its buffer writes: no allocation.
void BM_Ours_EncodeKept(benchmark::State& state, Requests (*make)()) {
    const Requests requests = make();
    const MessageSerializer& serializer = SerializerFor(make);
    std::vector<uint8_t> frame;
    serializer.Serialize(requests, frame);
    Measure(state, frame.size(), [&] {
        serializer.Serialize(requests, frame);
        benchmark::DoNotOptimize(frame.data());
    });
}

void BM_MsgPack_Encode(benchmark::State& state, Requests (*make)()) {
    const Requests requests = make();
    msgpack::sbuffer buffer;
    Measure(state, MsgPackEncode(requests, buffer).size(),
            [&] { benchmark::DoNotOptimize(MsgPackEncode(requests, buffer)); });
}

// MessagePack's best case of the same: its packer's own buffer, kept, is the frame (no copy).
void BM_MsgPack_EncodeKept(benchmark::State& state, Requests (*make)()) {
    const Requests requests = make();
    msgpack::sbuffer buffer;
    PackMessages(requests, buffer);
    Measure(state, buffer.size(), [&] {
        PackMessages(requests, buffer);
        benchmark::DoNotOptimize(buffer.data());
    });
}

void BM_MsgPack_Decode(benchmark::State& state, Requests (*make)()) {
    msgpack::sbuffer buffer;
    const std::vector<uint8_t> frame = MsgPackEncode(make(), buffer);
    const bool raw = make == &RawStateFrame;
    Measure(state, frame.size(), [&] { benchmark::DoNotOptimize(MsgPackDecode(frame, raw)); });
}

void BM_MsgPack_DecodePlainStructs(benchmark::State& state) {
    msgpack::sbuffer buffer;
    const std::vector<uint8_t> frame = MsgPackEncode(StateFrame(), buffer);
    Measure(state, frame.size(), [&] { benchmark::DoNotOptimize(MsgPackDecodePlain(frame)); });
}

// Decoding gives the same tables on both sides.
void CheckSameValues() {
    for (const auto make : {&StateFrame, &RawStateFrame, &InputOperation}) {
        const Requests requests = make();
        msgpack::sbuffer buffer;
        const MessageSerializer& serializer = SerializerFor(make);
        const Messages ours = serializer.Deserialize(serializer.Serialize(requests));
        const Messages theirs = MsgPackDecode(MsgPackEncode(requests, buffer), make == &RawStateFrame);
        if (ours.size() != requests.size() || theirs.size() != requests.size()) std::abort();
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const ParameterTable& table = *theirs[i].opRequest->Parameters;
            if (!(table == *requests[i].opRequest->Parameters)) std::abort();
            if (ours[i].opRequest->Parameters->Count() != table.Count()) std::abort();
            if (make == &RawStateFrame && !(*ours[i].opRequest->Parameters == table)) std::abort();
        }
    }
}

const bool kChecked = (CheckSameValues(), true);

}  // namespace

BENCHMARK_CAPTURE(BM_Ours_Encode, StateFrame20, &StateFrame);
BENCHMARK_CAPTURE(BM_MsgPack_Encode, StateFrame20, &StateFrame);
BENCHMARK_CAPTURE(BM_Ours_EncodeKept, StateFrame20, &StateFrame);
BENCHMARK_CAPTURE(BM_MsgPack_EncodeKept, StateFrame20, &StateFrame);
BENCHMARK_CAPTURE(BM_Ours_Decode, StateFrame20, &StateFrame);
BENCHMARK_CAPTURE(BM_MsgPack_Decode, StateFrame20, &StateFrame);
BENCHMARK(BM_MsgPack_DecodePlainStructs);
BENCHMARK_CAPTURE(BM_Ours_Encode, StandInStateFrame20, &RawStateFrame);
BENCHMARK_CAPTURE(BM_MsgPack_Encode, StandInStateFrame20, &RawStateFrame);
BENCHMARK_CAPTURE(BM_Ours_EncodeKept, StandInStateFrame20, &RawStateFrame);
BENCHMARK_CAPTURE(BM_MsgPack_EncodeKept, StandInStateFrame20, &RawStateFrame);
BENCHMARK_CAPTURE(BM_Ours_Decode, StandInStateFrame20, &RawStateFrame);
BENCHMARK_CAPTURE(BM_MsgPack_Decode, StandInStateFrame20, &RawStateFrame);
BENCHMARK_CAPTURE(BM_Ours_Encode, InputOperation, &InputOperation);
BENCHMARK_CAPTURE(BM_MsgPack_Encode, InputOperation, &InputOperation);
BENCHMARK_CAPTURE(BM_Ours_EncodeKept, InputOperation, &InputOperation);
BENCHMARK_CAPTURE(BM_MsgPack_EncodeKept, InputOperation, &InputOperation);
BENCHMARK_CAPTURE(BM_Ours_Decode, InputOperation, &InputOperation);
BENCHMARK_CAPTURE(BM_MsgPack_Decode, InputOperation, &InputOperation);

BENCHMARK_MAIN();
