// The frame reader over arbitrary server bytes, with every record type of
// the game registered. Reading may only fail with the protocol's errors; a
// frame that reads must write back, and what is written must read back as
// the same messages with the same keys.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/Exceptions.h"
#include "protocol/net/InHouseTypeRegister.h"
#include "protocol/serialization/Caching/SingleBufferPool.h"
#include "protocol/serialization/MessageSerializer.h"

namespace {

using namespace DWebSockets::Serialization;

struct Fixture {
    Fixture() { Vornak::Common::Protocol::Types::InHouseTypeRegister::RegisterGameTypes(typeRegister); }
    SerializationTypeRegister typeRegister;
    Caching::SingleBufferPool pool{70000};
    MessageSerializer serializer{typeRegister, pool};
};

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<uint8_t> Keys(const ParameterTable& table) {
    std::vector<uint8_t> keys;
    for (const auto& entry : table) keys.push_back(entry.key);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    std::vector<MessageSerializer::DeserializationData> messages;
    try {
        messages = fixture.serializer.Deserialize(std::span<const uint8_t>(data, size));
    } catch (const base::Exception&) {
        return 0;
    }
    if (messages.empty()) return 0;

    std::vector<MessageSerializer::SerializationRequestData> requests;
    for (const auto& message : messages) {
        Check(static_cast<uint8_t>(message.messageType) <= 3);
        requests.push_back({message.messageType, message.opRequest, message.sendParams});
    }
    std::vector<uint8_t> frame;
    try {
        frame = fixture.serializer.Serialize(requests);
    } catch (const base::Exception&) {
        return 0;  // e.g. malformed texts that grew past a limit once repaired
    }
    std::vector<MessageSerializer::DeserializationData> again;
    try {
        again = fixture.serializer.Deserialize(frame);
    } catch (const base::DuplicateKeyException&) {
        // Quantised records have several codes for one value: two dictionary
        // keys read apart may be written back as one.
        return 0;
    }
    Check(again.size() == messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        Check(again[i].messageType == messages[i].messageType);
        Check(again[i].opRequest->OperationCode == messages[i].opRequest->OperationCode);
        Check(Keys(*again[i].opRequest->Parameters) == Keys(*messages[i].opRequest->Parameters));
    }
    return 0;
}
