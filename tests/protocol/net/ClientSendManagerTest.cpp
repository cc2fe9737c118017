// What the client sends: the tables of every kind of operation, the pooled
// input operations leased by the injected tick count, and the wire order of
// the connection data.
#include <gtest/gtest.h>

#include "protocol/net/ClientSendManager.h"
#include "protocol/net/ParameterKeys.h"
#include "protocol/serialization/MessageSerializer.h"
#include "tests/protocol/MessageSerializerFixture.h"

namespace {

using namespace Vornak::Common;
using DWebSockets::Serialization::ParameterTable;
using DWebSockets::Serialization::TypedValue;

// The shared pointer keeps the table alive and counts as the peer's hold on it, which the pool
// tests rely on.
struct QueuedOperation {
    std::uint8_t code;
    std::shared_ptr<ParameterTable> parameters;
    std::uint8_t channel;
};

// Records what is queued; its real-connection clock is a plain number.
class RecordingPeer : public IClientPeer {
public:
    base::Event<const std::string&>& OnDebugMessage() override { return debug_; }
    base::Event<const OperationResponse&>& OnOperationResponse() override { return response_; }
    base::Event<const OperationResponse&>& OnReceiveEvent() override { return event_; }
    base::Event<std::uint16_t>& OnDisconnect() override { return disconnect_; }
    // Both events without arguments return the same object, so raising one would reach the
    // handlers of both.
    base::Event<>& OnTimeoutDisconnect() override { return signal_; }
    base::Event<>& OnFailedConnect() override { return signal_; }
    void SetLocalMsTimestampDelegate(IntegerMillisecondsDelegate) override {}
    void SetRealMsTimestampDelegate(IntegerMillisecondsDelegate) override {}
    std::int32_t RealConnectionTime() const override { return realConnectionTime; }
    void SetTimePingInterval(std::int32_t) override {}
    std::int32_t RoundTripTime() const override { return 0; }
    std::int32_t MainInterpolationTime() const override { return 0; }
    std::int32_t IdealInterpolationTime() const override { return 0; }
    std::int32_t AccumulatedLag() const override { return 0; }
    void SetAccumulatedLag(std::int32_t) override {}
    bool IsConnected() const override { return true; }
    bool IsConnecting() const override { return false; }
    void Connect(const std::string&) override {}
    void Disconnect() override {}
    // The pointer is moved into the queue, so clearing the queue gives up the peer's hold on the
    // table.
    void OpCustom(std::uint8_t code, std::shared_ptr<ParameterTable> parameters, std::uint8_t channel) override {
        queue.push_back({code, std::move(parameters), channel});
    }
    void ProcessLag(std::int32_t) override {}

    std::int32_t realConnectionTime = 1000;
    std::vector<QueuedOperation> queue;

private:
    base::Event<const std::string&> debug_;
    base::Event<const OperationResponse&> response_;
    base::Event<const OperationResponse&> event_;
    base::Event<std::uint16_t> disconnect_;
    base::Event<> signal_;
};

// Lists the keys in the table's own iteration order, so a test can check the order of the
// parameters and not just their presence.
std::vector<std::uint8_t> Keys(const ParameterTable& table) {
    std::vector<std::uint8_t> keys;
    for (const auto& entry : table) keys.push_back(entry.key);
    return keys;
}

class ClientSendManagerTest : public ::testing::Test {
protected:
    // The lambda reads tick on each call, so a test moves the sender's clock by assigning to it.
    // It holds the fixture's this pointer, so a sender must not outlive its test. The 7 is the id
    // that travels under key 1.
    ClientSendManager Sender(std::int32_t poolSize, std::int32_t leaseMs = 3500) {
        return ClientSendManager(7, peer, poolSize, leaseMs, [this] { return tick; });
    }

    std::shared_ptr<RecordingPeer> peer = std::make_shared<RecordingPeer>();
    std::int32_t tick = 0;
};

TEST_F(ClientSendManagerTest, APoolIsMadeOnlyForAPositiveSizeAndFilledAtOnce) {
    EXPECT_EQ(Sender(0).InputPool(), nullptr);
    const ClientSendManager player = Sender(200);
    ASSERT_NE(player.InputPool(), nullptr);
    EXPECT_EQ(player.InputPool()->GetPoolSize(), 200);
    // Without a pool there is no table to send input on, so the call throws; remote calls and
    // signals work without one.
    EXPECT_THROW(Sender(0).SendInputData(std::uint8_t{1}, 0), base::InvalidOperationException);
}

TEST_F(ClientSendManagerTest, InputTravelsOnItsPooledTableAsKeys123OnChannel1) {
    ClientSendManager player = Sender(2);
    player.SendInputData(TypedValue::Custom(ProtocolTestTypes::Point{1, 2}), 5);
    ASSERT_EQ(peer->queue.size(), 1u);
    const QueuedOperation& sent = peer->queue[0];
    EXPECT_EQ(sent.code, 2);
    EXPECT_EQ(sent.channel, ClientSendManager::NEW_STATE_CHANNEL_ID);
    // Key 2 is the peer's real connection time plus the shift passed in: 1000 + 5 = 1005. The
    // integer widths belong to the comparison, so the id must be 16 bits and the time 32.
    EXPECT_EQ(*sent.parameters, (ParameterTable{{1, std::int16_t{7}},
                                                {2, std::int32_t{1005}},
                                                {3, TypedValue::Custom(ProtocolTestTypes::Point{1, 2})}}));
    // The table is the pooled element's own, not a copy.
    EXPECT_EQ(sent.parameters, player.InputPool()->At(0).Parameters());
}

TEST_F(ClientSendManagerTest, LeasesRunByTheTickCountAndThePoolGrowsByOneWhenAllAreLeased) {
    ClientSendManager player = Sender(200);
    const auto& pool = *player.InputPool();
    // The first 200 sends lease every element, at ticks 0 to 199. The last one, at tick 200, finds
    // none free and adds the element at index 200.
    for (int i = 0; i < 201; ++i) {
        tick = i;  // all within 3,500 ms
        player.SendInputData(std::uint8_t{1}, 0);
    }
    EXPECT_EQ(pool.GetPoolSize(), 201);
    EXPECT_EQ(peer->queue.back().parameters, pool.At(200).Parameters());

    peer->queue.clear();  // the peer has written and dropped every table
    tick = 3499;          // element 0 was leased at 0: 3,499 ms is still within its lease
    player.SendInputData(std::uint8_t{2}, 0);
    EXPECT_EQ(pool.GetPoolSize(), 202);
    // A lease ends once the elapsed time reaches its full length, so 3,500 ms after tick 0 element
    // 0 is free again and the pool need not grow.
    tick = 3500;
    player.SendInputData(std::uint8_t{3}, 0);
    EXPECT_EQ(pool.GetPoolSize(), 202);
    EXPECT_EQ(peer->queue.back().parameters, pool.At(0).Parameters()) << "index 0 is reused first";
}

TEST_F(ClientSendManagerTest, LeasesSurviveTheTickCountWrapping) {
    // The next tick lies beyond the wrap, where the plain number is smaller than at the lease.
    // Only the wrapped difference tells the time passed; comparing the tick values directly would
    // misjudge it.
    tick = std::numeric_limits<std::int32_t>::max() - 100;
    ClientSendManager player = Sender(1, 3500);
    player.SendInputData(std::uint8_t{1}, 0);
    peer->queue.clear();
    tick = std::numeric_limits<std::int32_t>::min() + 100;  // 201 ms later
    player.SendInputData(std::uint8_t{1}, 0);
    EXPECT_EQ(player.InputPool()->GetPoolSize(), 2);
    // Only the first element is free now: 100 + 1 + 3400 = 3501 ms have passed since its lease.
    // The second was leased 201 ms after it and has run for 3,300 ms, so a size of 2 shows that
    // the first one was reused.
    tick = std::numeric_limits<std::int32_t>::min() + 3400;  // 3,501 ms after the first lease
    player.SendInputData(std::uint8_t{1}, 0);
    EXPECT_EQ(player.InputPool()->GetPoolSize(), 2);
}

TEST_F(ClientSendManagerTest, ATableStillQueuedAfterItsLeaseIsNotRefilledUnderThePeer) {
    ClientSendManager player = Sender(1, 100);
    player.SendInputData(std::uint8_t{1}, 0);
    // This copy also keeps the old table alive, so the pointer comparison below cannot be fooled
    // by a new table at the same address.
    const std::shared_ptr<ParameterTable> queued = peer->queue[0].parameters;
    tick = 500;  // the lease ran out, but the peer still holds the table
    player.SendInputData(std::uint8_t{2}, 0);
    EXPECT_EQ(queued->At(3), TypedValue(std::uint8_t{1})) << "the queued table is unchanged";
    // The peer may still have to write the old table, so the sender fills another one for the
    // second input, with all three keys again.
    const auto& refilled = *peer->queue[1].parameters;
    EXPECT_NE(peer->queue[1].parameters, queued);
    EXPECT_EQ(Keys(refilled), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(refilled.At(3), TypedValue(std::uint8_t{2}));
}

TEST_F(ClientSendManagerTest, RemoteCallsAndSignalsCarryTheirKeysOnChannel0) {
    ClientSendManager sender = Sender(0);
    peer->realConnectionTime = 50;
    // Stamped 50 + 10 = 60, with the sender's id under key 1. The global calls below carry no id
    // and start at key 2.
    sender.SendRPC(8, std::int16_t{3}, 10);
    // An empty value is left out of a plain remote call, so only keys 1 and 2 remain, whereas
    // SendGlobalRPC still sends key 3 with the empty value.
    sender.SendRPC(51, TypedValue(), 0);
    sender.SendGlobalRPC(71, std::uint8_t{13}, 0);
    sender.SendGlobalRPC(72, TypedValue(), 0);
    // A negative shift is allowed: 50 - 50 gives a stamp of 0. A signal carries nothing but its
    // time.
    sender.SendSignal(251, -50);
    ASSERT_EQ(peer->queue.size(), 5u);
    for (const QueuedOperation& sent : peer->queue) EXPECT_EQ(sent.channel, 0);
    EXPECT_EQ(*peer->queue[0].parameters,
              (ParameterTable{{1, std::int16_t{7}}, {2, std::int32_t{60}}, {3, std::int16_t{3}}}));
    EXPECT_EQ(Keys(*peer->queue[1].parameters), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(*peer->queue[2].parameters, (ParameterTable{{2, std::int32_t{50}}, {3, std::uint8_t{13}}}));
    EXPECT_EQ(*peer->queue[3].parameters, (ParameterTable{{2, std::int32_t{50}}, {3, TypedValue()}}));
    EXPECT_EQ(*peer->queue[4].parameters, (ParameterTable{{2, std::int32_t{0}}}));
}

TEST_F(ClientSendManagerTest, TimeStampsWrapAsSigned32BitSums) {
    ClientSendManager sender = Sender(0);
    // The largest value plus 1 must become the smallest. Overflow in plain signed addition is
    // undefined in C++, so the sum cannot rely on it.
    peer->realConnectionTime = std::numeric_limits<std::int32_t>::max();
    sender.SendSignal(251, 1);
    EXPECT_EQ(peer->queue[0].parameters->At(2), TypedValue(std::numeric_limits<std::int32_t>::min()));
}

TEST_F(ClientSendManagerTest, ConnectionDataTravelsAsKeys15364OnChannel1) {
    ClientSendManager sender(0, peer, 0, 1500, [] { return 0; });
    sender.SendConnectionData("nick", "", "token", true, false);
    // An absent nick or token still travels, as an empty value under its key, but an absent third
    // argument adds no key 4.
    sender.SendConnectionData(std::nullopt, std::nullopt, std::nullopt, false, true);
    sender.SendConnectionData("nick", "admin", "token", true, true);
    ASSERT_EQ(peer->queue.size(), 3u);
    for (const QueuedOperation& sent : peer->queue) {
        EXPECT_EQ(sent.code, 255);
        EXPECT_EQ(sent.channel, 1);
    }
    EXPECT_EQ(*peer->queue[0].parameters, (ParameterTable{{1, "nick"}, {5, "token"}, {3, true}, {6, false}}));
    EXPECT_EQ(*peer->queue[1].parameters,
              (ParameterTable{{1, TypedValue()}, {5, TypedValue()}, {3, false}, {6, true}}));
    // Key 4 comes last when it is present. The keys are not sorted, and code that reorders the
    // inserts would change the frame.
    EXPECT_EQ(Keys(*peer->queue[2].parameters), (std::vector<std::uint8_t>{1, 5, 3, 6, 4}));

    // On the wire, in that order.
    DWebSockets::Serialization::SerializationTypeRegister typeRegister;
    ProtocolTestTypes::CountingBufferPool pool;
    const DWebSockets::Serialization::MessageSerializer serializer(typeRegister, pool);
    auto request = std::make_shared<DWebSockets::Serialization::OperationRequest>();
    request->OperationCode = peer->queue[0].code;
    // The request shares the queued table, so the bytes come from the very parameters the sender
    // built.
    request->Parameters = peer->queue[0].parameters;
    const std::vector<std::uint8_t> frame =
        serializer.Serialize(std::vector{DWebSockets::Serialization::MessageSerializer::SerializationRequestData{
            DWebSockets::Serialization::MessageSerializer::MessageType::operationType, request, {}}});
    // The second byte is the operation code, 255. Each parameter then follows as its key, a type
    // byte and the value: "nick" is key 1, 0x0C, its length 4 in two bytes with the low one first,
    // and four characters. A bool takes a single value byte, so key 3 with true is 0x03 0x02 0x01.
    EXPECT_EQ(frame, (std::vector<std::uint8_t>{0x00, 0xFF,                                                         //
                                                0x01, 0x0C, 0x04, 0x00, 'n', 'i', 'c', 'k',                         //
                                                0x05, 0x0C, 0x05, 0x00, 't', 'o', 'k', 'e', 'n', 0x03, 0x02, 0x01,  //
                                                0x06, 0x02, 0x00}));
}

}  // namespace
