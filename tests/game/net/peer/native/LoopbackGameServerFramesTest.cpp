// The loopback game server's frame builders against the protocol's own
// example bytes, and its check of the connection data's keys.
#include "engine/math/Vector2.h"
#include "protocol/ids/ObjectTypeID.h"
#include "protocol/records/InstantiateData.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LoopbackGameServerFramesTest, BuildersGiveTheProtocolsExampleBytes) {
    HeadlessEngine h;
    LoopbackGameServer server(h);
    EXPECT_EQ(server.Build({LoopbackGameServer::PingEcho(0)}), (Bytes{0x03, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(server.Build({LoopbackGameServer::Operation(1, {{0, true}})}), (Bytes{0x00, 0x01, 0x00, 0x02, 0x01}));
    // A spawn's record travels as its 16 example bytes.
    const Vornak::Common::Input::InstantiateData spawn(7, Vornak::Common::Codes::ObjectTypeID::player, 1000, true,
                                                       {0.0f, 0.0f}, 0.0f);
    const Bytes frame =
        server.Build({LoopbackGameServer::Operation(0, {{3, DWebSockets::Serialization::TypedValue::Custom(spawn)}})});
    const Bytes record = {0x07, 0x00, 0x01, 0xE8, 0x03, 0x00, 0x00, 0x01,
                          0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x80};
    EXPECT_NE(std::search(frame.begin(), frame.end(), record.begin(), record.end()), frame.end());
    EXPECT_EQ(frame.size() - record.size(), 5u);  // type, code, key and the custom type signature
    // Several messages are one aggregated frame: the marker, then each with its 16-bit length.
    const Bytes both = server.Build({LoopbackGameServer::PingEcho(0), LoopbackGameServer::Operation(1, {{0, true}})});
    EXPECT_EQ(both, (Bytes{0x04, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0x00, 0x02, 0x01}));
}

TEST(LoopbackGameServerFramesTest, ConnectionDataKeysInOrderWithTheAdminLast) {
    using Table = DWebSockets::Serialization::ParameterTable;
    const DWebSockets::Serialization::TypedValue text = std::string("x");
    struct Case {
        Table table;
        bool valid;
    };
    const Case cases[] = {
        {Table{{1, text}, {5, text}, {3, true}, {6, false}}, true},
        {Table{{1, text}, {5, text}, {3, true}, {6, false}, {4, text}}, true},
        {Table{{5, text}, {1, text}, {3, true}, {6, false}}, false},
        {Table{{1, text}, {5, text}, {3, true}}, false},
        {Table{{1, text}, {5, text}, {4, text}, {3, true}, {6, false}}, false},
        {Table{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LoopbackGameServer::ValidConnectionData(c.table), c.valid);
}

}  // namespace
}  // namespace engine::testing
