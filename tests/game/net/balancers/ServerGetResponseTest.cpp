// The get-server reply: its JSON behind the six header bytes, and which
// addresses name a server.
#include "game/net/balancers/ServerGetResponse.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vornak::Network {
namespace {

std::vector<std::uint8_t> Reply(const std::string& json) {
    std::vector<std::uint8_t> reply = {0x00, 0x01, 0x00, 0x0C, static_cast<std::uint8_t>(json.size()), 0x00};
    reply.insert(reply.end(), json.begin(), json.end());
    return reply;
}

TEST(ServerGetResponseTest, TheJsonBehindTheHeaderIsRead) {
    const auto response = ServerGetResponse::Read(Reply(R"({"address":"game.example","port":7000})"));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->address, "game.example");
    EXPECT_EQ(response->port, 7000);
    EXPECT_TRUE(response->NamesUsableServer());

    // Six bytes or fewer name nothing; the header's own bytes are never read.
    EXPECT_FALSE(ServerGetResponse::Read(Reply("")).has_value());
    EXPECT_FALSE(ServerGetResponse::Read(std::vector<std::uint8_t>{0x7B, 0x7D}).has_value());
    // Members left out keep their defaults; the literal null is an empty record.
    EXPECT_EQ(ServerGetResponse::Read(Reply(R"({"port":7000})"))->address, "");
    EXPECT_EQ(ServerGetResponse::Read(Reply("null"))->port, 0);
    // Bytes that are not UTF-8 read as replacement characters.
    const auto replaced = ServerGetResponse::Read(Reply("{\"address\":\"a\xFF\",\"port\":1}"));
    EXPECT_EQ(replaced->address, "a\xEF\xBF\xBD");
    EXPECT_FALSE(replaced->NamesUsableServer());

    for (const char* malformed : {R"({"address":)", "[7000]", R"("game.example")", R"({"port":"many"})"}) {
        SCOPED_TRACE(malformed);
        EXPECT_THROW(ServerGetResponse::Read(Reply(malformed)), base::JsonException);
    }
}

TEST(ServerGetResponseTest, AServerHostIsANameOrAnAddressAndNothingMore) {
    for (const char* host : {"game.example", "GAME-1.example", "10.0.0.7", "[::1]", "[2001:db8::7]", "localhost"}) {
        EXPECT_TRUE(IsServerHost(host)) << host;
    }
    for (const char* host : {"", "a@b", "a/b", "a?b", "a#b", "a:1", "[::1]:5", "[::1", "[zz]", "[fe80::1%25eth0]",
                             "a b", "a\tb", "h\xC3\xA9te", "a\\b"}) {
        EXPECT_FALSE(IsServerHost(host)) << host;
    }
}

}  // namespace
}  // namespace Vornak::Network
