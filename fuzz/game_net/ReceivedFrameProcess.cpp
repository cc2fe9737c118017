// The receive loop's handling of a frame from the server: any bytes are
// either refused with one of the runtime's errors (the loop then closes the
// connection) or give operations and events, each with its request and
// table, in frame order; the clock estimate takes only what the frame's
// system replies measure.
#include "base/Exceptions.h"
#include "game/net/clock/ServerTimeSynchronizer.h"
#include "game/net/peer/ReceivedFrame.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

using DWebSockets::Serialization::MessageSerializer;

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::abort();
}

struct Decoder {
    Decoder() : pool(10000), serializer(typeRegister, pool) {
        Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(typeRegister);
    }
    DWebSockets::Serialization::SerializationTypeRegister typeRegister;
    DWebSockets::Serialization::Caching::SingleBufferPool pool;
    MessageSerializer serializer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Decoder decoder;
    std::int32_t now = 1000;
    DWebSockets::ServerTimeSynchronizer clock(5.0f, [&now] { return now; });
    clock.BeginPing();  // ids 0 and 1 were sent 5 ms before the frame
    clock.BeginPing();
    clock.BeginTimestampFetch();
    now += 5;
    std::vector<MessageSerializer::DeserializationData> messages;
    try {
        messages = DWebSockets::ProcessReceivedFrame(
            decoder.serializer, clock, std::span<const std::uint8_t>(data, size), [] { return std::int32_t{77}; });
    } catch (const base::Exception&) {
        return 0;
    }
    for (const auto& message : messages) {
        if (message.messageType != MessageSerializer::MessageType::operationType &&
            message.messageType != MessageSerializer::MessageType::eventType)
            Fail("a system message handed to the main thread\n");
        if (!message.opRequest || !message.opRequest->Parameters) Fail("a message without its table\n");
    }
    const float target = clock.TargetRoundTripTime();
    if (target != 300.0f && target != 5.0f) Fail("a round trip no ping measured\n");
    return 0;
}
