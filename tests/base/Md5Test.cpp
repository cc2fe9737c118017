/*
 * Checks MD5 digests against published vectors, both in one call over text or bytes and through
 * repeated Update calls closed by Final.
 */
#include "base/Md5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Md5, MatchesTheRfc1321Vectors) {
    // The lengths matter as well: 62 bytes leave no room in a 64-byte block for the padding byte
    // and the 8-byte length, so a second block is needed, and 80 bytes fill more than one block
    // with text alone.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : vectors) {
        EXPECT_EQ(base::Md5::HexOf(text), hex) << text;
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(base::Md5::HexOf(bytes), hex) << text;
    }
}

TEST(Md5, IncrementalUpdatesEqualOneShotAndRestartAfterFinal) {
    base::Md5 md5;
    md5.Update("message ");
    // An empty piece must leave the digest unchanged.
    md5.Update(std::string_view{});
    md5.Update("digest");
    EXPECT_EQ(base::Md5::ToHex(md5.Final()), "f96b697d7cb7938d525a2f31aaf161d0");
    // No reset comes in between: Final must leave the object ready for a new message, or "message
    // digest" would still count here.
    md5.Update("abc");
    EXPECT_EQ(base::Md5::ToHex(md5.Final()), "900150983cd24fb0d6963f7d28e17f72");
    // Text is hashed as its UTF-8 bytes, embedded zero bytes included.
    EXPECT_EQ(base::Md5::HexOf(std::string("a\0b", 3)), base::Md5::HexOf(std::vector<std::uint8_t>{'a', 0, 'b'}));
}

}  // namespace
