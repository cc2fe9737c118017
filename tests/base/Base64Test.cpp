/*
 * Pins down the Base-64 encoder and decoder in both directions: known pairs, byte round trips,
 * skipped white space and refused input. Decoding is strict about padding and alphabet, and the
 * refusals share a single message.
 */
#include "base/Base64.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Base64, MatchesTheRfc4648Vectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base::Base64::Encode(plain), encoded);
        EXPECT_EQ(base::Base64::DecodeToString(encoded), plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(255 - i));
    // The lengths leave remainders 2, 0 and 1 when divided by 3, so the encoded text ends in one,
    // no and two padding characters. The longest part holds all 256 byte values.
    for (std::size_t length : {254u, 255u, 256u}) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        const std::string encoded = base::Base64::Encode(part);
        EXPECT_EQ(encoded.size() % 4, 0u);
        EXPECT_EQ(base::Base64::Decode(encoded), part);
    }
    // The bits 111110 111111 1111(00) give the indexes 62, 63 and 60, so this covers the two
    // symbols that differ in the URL-safe alphabet.
    EXPECT_EQ(base::Base64::Encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, IgnoresWhiteSpaceAsTheRuntimeDoes) {
    EXPECT_EQ(base::Base64::DecodeToString(" Zm9v\r\nYmFy\t"), "foobar");
    // White space may also split a group or its padding, so the group length is counted without
    // it.
    EXPECT_EQ(base::Base64::DecodeToString("Zm 8 ="), "fo");
    EXPECT_EQ(base::Base64::DecodeToString("Zg= =\n"), "f");
    EXPECT_TRUE(base::Base64::Decode(" \n").empty());
}

TEST(Base64, RefusesMalformedInput) {
    // In the last entry the hex escape ends at B only because Y is not a hex digit.
    const char* const malformed[] = {
        "Zg",           // not whole groups
        "Zg=",          // padding short of the group
        "Zm9vY",        // a stray character
        "Z===",         // more than two padding characters
        "====",         //
        "Zg==Zg==",     // data after padding
        "Zg=a",         // padding inside a group
        "Zm9v!",        // outside the alphabet
        "Zm9-",         // the URL-safe alphabet is not this one
        "Zm9\x0BYmFy",  // vertical tab is not skipped
    };
    for (const char* text : malformed) {
        try {
            base::Base64::Decode(text);
            // Reached only when Decode returned instead of throwing.
            ADD_FAILURE() << "accepted " << text;
        } catch (const base::FormatException& e) {
            EXPECT_STREQ(e.what(),
                         "The input is not a valid Base-64 string as it is not a Base 64 string, "
                         "contains a non-base 64 character, more than two padding characters, or "
                         "an illegal character among the padding characters.");
        }
    }
}

}  // namespace
