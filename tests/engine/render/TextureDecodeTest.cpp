// Pictures from bytes: PNG and JPEG, the decoding cap, and bytes that are no picture.

#include "engine/log/LogType.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// These tests hand byte vectors to Texture2D::Decode and check either the texture or the error
// text that comes back. JPEG input is encoded from a one-colour SDL surface, while PNG input is
// either encoded by Texture2D or assembled chunk by chunk, so that a length field can lie while
// the checksum still matches the bytes present. The chunk test also launches the fixture's engine,
// to follow a refused file through Texture2D::LoadResource into the log. The last test checks how
// Sprite::Create treats its rectangle and scale.
std::vector<std::uint8_t> Jpeg(int width, int height) {
    SurfacePtr surface = MakeRgbaSurface(width, height);
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    // SDL_RWFromMem writes into a fixed block that cannot grow, so the buffer holds the raw pixels
    // plus 4096 spare bytes: 40 x 20 gives 3200 + 4096 = 7296.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4 + 4096);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 tells SDL_image not to close the stream, which is still needed to ask how much was
    // written.
    EXPECT_EQ(IMG_SaveJPG_RW(surface.get(), out, 0, 90), 0) << IMG_GetError();
    // The write position is the length of the JPEG. It must be read before the stream is closed,
    // and the unused tail is cut off.
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return bytes;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Most significant byte first, as PNG stores its integers: 32 becomes 00 00 00 20.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One chunk as it stands in the file; `declared` overrides its length field.
void Chunk(std::vector<std::uint8_t>& png, const char* type, std::vector<std::uint8_t> data,
           std::optional<std::uint32_t> declared = std::nullopt) {
    // Only the length field takes the declared value. The data and the checksum below still follow
    // the bytes really given.
    Put32(png, declared.value_or(static_cast<std::uint32_t>(data.size())));
    // An index and not a pointer, because the insertions below may move the vector's storage.
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, so a false length does not
    // spoil it.
    Put32(png, Crc32(png.data() + typeAt, png.size() - typeAt));
}

// The signature and the header of a 32 x 32 RGBA picture.
std::vector<std::uint8_t> PngStart() {
    // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the next chunk
    // starts at byte 33, the offset quoted in the expected errors.
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, 32);
    Put32(header, 32);
    // Eight bits per channel and colour type 6 (RGBA), then the compression, filter and interlace
    // methods, all 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", header);
    return png;
}

class TextureDecodeTest : public ::testing::Test {
protected:
    testing::HeadlessEngine h_;
};

TEST_F(TextureDecodeTest, PngRoundTripKeepsEveryPixelAndItsOrientation) {
    Texture2D original(3, 2);
    // The two marked pixels sit in opposite corners, so a picture flipped along either axis would
    // fail the comparison below.
    original.SetPixel(0, 0, {255, 0, 0, 255});  // bottom-left
    original.SetPixel(2, 1, {0, 0, 255, 128});  // top-right, half transparent
    const std::vector<std::uint8_t> png = original.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    const Texture2D::Decoded decoded = Texture2D::Decode(png);
    ASSERT_NE(decoded.texture, nullptr) << decoded.error;
    EXPECT_EQ(decoded.texture->width(), 3);
    EXPECT_EQ(decoded.texture->height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(decoded.texture->GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
    }
}

TEST_F(TextureDecodeTest, JpegDecodesWithinTheCapAndIsRefusedBeyondIt) {
    const std::vector<std::uint8_t> jpeg = Jpeg(40, 20);
    const Texture2D::Decoded ok = Texture2D::Decode(jpeg);
    ASSERT_NE(ok.texture, nullptr) << ok.error;
    EXPECT_EQ(ok.texture->width(), 40);
    // JPEG is lossy, so the colour is compared with a tolerance of 8. It stores no alpha, hence
    // the expected 255.
    EXPECT_TRUE(testing::Near(ok.texture->GetPixel(5, 5), {200, 40, 40, 255}, 8)) << ok.texture->GetPixel(5, 5);

    struct Case {
        ImageDecodeLimits limits;
        bool decodes;
    };
    // Each refused row breaks a single limit and leaves the others wide enough. The picture needs
    // 40 * 20 * 4 = 3200 bytes, so the last row allows 3199.
    const Case cases[] = {
        {{40, 20, 40 * 20 * 4}, true},         // exactly at every limit
        {{39, 20, 1 << 20}, false},            // one column too wide
        {{40, 19, 1 << 20}, false},            // one row too tall
        {{100, 100, 40 * 20 * 4 - 1}, false},  // one byte too many
    };
    for (const Case& c : cases) {
        const Texture2D::Decoded result = Texture2D::Decode(jpeg, c.limits);
        EXPECT_EQ(result.texture != nullptr, c.decodes) << c.limits.maxWidth << " " << c.limits.maxHeight;
        if (!c.decodes) {
            // The message gives the picture's size and not the limit it broke, so it is the same
            // for all the refused rows.
            EXPECT_EQ(result.error, "The image is too large to decode: 40 x 20");
        }
    }
}

TEST_F(TextureDecodeTest, BytesThatAreNoPictureFailWithAReason) {
    Texture2D small(4, 4);
    std::vector<std::uint8_t> png = small.EncodeToPNG();
    // The signature and the header chunk take 33 bytes, so the cut leaves 7 bytes of the next
    // chunk, less than its length and type.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 40);  // a good header, no pixels
    std::vector<std::uint8_t> lyingHeader = png;
    // Bytes 16 to 19 hold the width, most significant first, so this changes 4 to 200. The
    // header's checksum is not redone and no longer matches.
    lyingHeader[19] = 200;  // IHDR width 200: the decoder must not trust a header that disagrees
    const std::string text = "<html>not found</html>";
    const std::vector<std::uint8_t> html(text.begin(), text.end());
    const std::vector<std::uint8_t> empty;

    EXPECT_EQ(Texture2D::Decode(html).error, "The data is not a PNG or JPEG image");
    EXPECT_EQ(Texture2D::Decode(empty).error, "The data is not a PNG or JPEG image");
    // Both keep the PNG signature, so they get past the format check and must fail with the other
    // error. Only its opening is compared.
    for (const auto* bad : {&truncated, &lyingHeader}) {
        const Texture2D::Decoded result = Texture2D::Decode(*bad);
        EXPECT_EQ(result.texture, nullptr);
        EXPECT_TRUE(result.error.starts_with("The image could not be decoded")) << result.error;
    }
}

// Chunks are walked before the decoder sees the file: one that declares more
// than the file holds (which stalled the decoder for as long as it declared),
// a file without its end, or more image data than the picture's size can
// need, are refused at once.
TEST_F(TextureDecodeTest, ChunksThatDoNotFitTheFileAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
        const char* reason;
    };
    // Each case gets its own copy of the signature and header, and `add` appends whatever is wrong
    // with it.
    auto with = [](auto&& add) {
        std::vector<std::uint8_t> png = PngStart();
        add(png);
        return png;
    };
    // The start of a zlib stream: a stored block of 65535 bytes, of which a few follow.
    std::vector<std::uint8_t> someData(42, 0);
    const std::uint8_t streamStart[] = {0x78, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    std::copy(std::begin(streamStart), std::end(streamStart), someData.begin());
    const Case cases[] = {
        {"83 bytes declaring 80 MB of image data", with([&](auto& png) {
             // Four bytes fewer leave 38 of data, and 33 + 8 + 38 + 4 = 83 bytes in the file. The
             // 38 in the message leaves out the chunk's 4 checksum bytes.
             Chunk(png, "IDAT", {someData.begin(), someData.end() - 4}, 80'000'000);
         }),
         "its chunk 'IDAT' at byte 33 declares 80000000 bytes, more than the 38 left"},
        {"the largest length a chunk may have", with([&](auto& png) { Chunk(png, "IDAT", someData, 0x7FFFFFFFu); }),
         "declares 2147483647 bytes"},
        {"a length beyond what a chunk may have", with([&](auto& png) { Chunk(png, "IDAT", someData, 0xFFFFFFFFu); }),
         "declares 4294967295 bytes"},
        {"an ancillary chunk running past the end", with([&](auto& png) { Chunk(png, "tEXt", someData, 1'000'000); }),
         "its chunk 'tEXt' at byte 33"},
        {"a chunk cut inside its length", with([&](auto& png) {
             // Two bytes cannot hold even the 4-byte length, so there is no chunk type to name in
             // the error.
             png.insert(png.end(), {0, 0});
         }),
         "the file ends inside a chunk at byte 33"},
        {"no end chunk", with([&](auto& png) { Chunk(png, "IDAT", someData); }), "the file ends before its end chunk"},
        {"more image data than 32 x 32 pixels can need", with([&](auto& png) {
             // The four chunks hold 160000 bytes, but the error names 120000: the sum is refused
             // at the third chunk, without counting the fourth. The pixels themselves take 32 * 32
             // * 4 = 4096 bytes.
             for (int i = 0; i < 4; ++i) Chunk(png, "IDAT", std::vector<std::uint8_t>(40'000, 0));
             Chunk(png, "IEND", {});
         }),
         "its image data (120000 bytes) is more than a 32 x 32 picture can need"},
    };
    for (const Case& c : cases) {
        const Texture2D::Decoded result = Texture2D::Decode(c.png);
        EXPECT_EQ(result.texture, nullptr) << c.what;
        EXPECT_TRUE(result.error.starts_with("The image could not be decoded: ")) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    }

    // A resource file so refused is logged with its name.
    h_.Launch();
    const std::vector<std::uint8_t>& stall = cases[0].png;
    // The file is written with its extension but loaded without it, and the logged name has none
    // either.
    h_.WriteAsset("Sprites/stall.png", std::string(stall.begin(), stall.end()));
    EXPECT_EQ(Texture2D::LoadResource(h_.engine().resources(), "Sprites/stall"), nullptr);
    const std::vector<std::string> errors = h_.LoggedMessages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Texture \"Sprites/stall\": The image could not be decoded")) << errors[0];
}

TEST_F(TextureDecodeTest, SpriteRectangleMustLieInItsTexture) {
    Texture2D texture(8, 8);
    EXPECT_NO_THROW(Sprite::Create(texture, Rect(4, 4, 4, 4)));
    EXPECT_THROW(Sprite::Create(texture, Rect(5, 0, 4, 4)), base::ArgumentException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 0, 4)), base::ArgumentException);
    // The last argument is the number of pixels per unit, which sizes are divided by, so zero is
    // refused.
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 0.0f), base::ArgumentException);
    // At 4 pixels per unit, 8 x 4 pixels measure 2 x 1 units. The pivot goes in as a fraction of
    // the rectangle and comes back in pixels: 0.5 * 8 = 4.
    const auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 4), {0.5f, 0.0f}, 4.0f);
    EXPECT_EQ(sprite->size(), Vector2(2.0f, 1.0f));
    EXPECT_EQ(sprite->pivot(), Vector2(4.0f, 0.0f));
}

}  // namespace
}  // namespace engine
