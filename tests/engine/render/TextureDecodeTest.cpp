// Pictures from bytes: PNG and JPEG, the decoding cap, and bytes that are no picture.

#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<std::uint8_t> Jpeg(int width, int height) {
    SurfacePtr surface = MakeRgbaSurface(width, height);
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4 + 4096);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(IMG_SaveJPG_RW(surface.get(), out, 0, 90), 0) << IMG_GetError();
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return bytes;
}

class TextureDecodeTest : public ::testing::Test {
protected:
    testing::HeadlessEngine h_;
};

TEST_F(TextureDecodeTest, PngRoundTripKeepsEveryPixelAndItsOrientation) {
    Texture2D original(3, 2);
    original.SetPixel(0, 0, {255, 0, 0, 255});     // bottom-left
    original.SetPixel(2, 1, {0, 0, 255, 128});     // top-right, half transparent
    const std::vector<std::uint8_t> png = original.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    const Texture2D::Decoded decoded = Texture2D::Decode(png);
    ASSERT_NE(decoded.texture, nullptr) << decoded.error;
    EXPECT_EQ(decoded.texture->width(), 3);
    EXPECT_EQ(decoded.texture->height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(decoded.texture->GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
    }
}

TEST_F(TextureDecodeTest, JpegDecodesWithinTheCapAndIsRefusedBeyondIt) {
    const std::vector<std::uint8_t> jpeg = Jpeg(40, 20);
    const Texture2D::Decoded ok = Texture2D::Decode(jpeg);
    ASSERT_NE(ok.texture, nullptr) << ok.error;
    EXPECT_EQ(ok.texture->width(), 40);
    EXPECT_TRUE(testing::Near(ok.texture->GetPixel(5, 5), {200, 40, 40, 255}, 8)) << ok.texture->GetPixel(5, 5);

    struct Case {
        ImageDecodeLimits limits;
        bool decodes;
    };
    const Case cases[] = {
        {{40, 20, 40 * 20 * 4}, true},   // exactly at every limit
        {{39, 20, 1 << 20}, false},      // one column too wide
        {{40, 19, 1 << 20}, false},      // one row too tall
        {{100, 100, 40 * 20 * 4 - 1}, false},  // one byte too many
    };
    for (const Case& c : cases) {
        const Texture2D::Decoded result = Texture2D::Decode(jpeg, c.limits);
        EXPECT_EQ(result.texture != nullptr, c.decodes) << c.limits.maxWidth << " " << c.limits.maxHeight;
        if (!c.decodes) {
            EXPECT_EQ(result.error, "The image is too large to decode: 40 x 20");
        }
    }
}

TEST_F(TextureDecodeTest, BytesThatAreNoPictureFailWithAReason) {
    Texture2D small(4, 4);
    std::vector<std::uint8_t> png = small.EncodeToPNG();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 40);  // a good header, no pixels
    std::vector<std::uint8_t> lyingHeader = png;
    lyingHeader[19] = 200;  // IHDR width 200: the decoder must not trust a header that disagrees
    const std::string text = "<html>not found</html>";
    const std::vector<std::uint8_t> html(text.begin(), text.end());
    const std::vector<std::uint8_t> empty;

    EXPECT_EQ(Texture2D::Decode(html).error, "The data is not a PNG or JPEG image");
    EXPECT_EQ(Texture2D::Decode(empty).error, "The data is not a PNG or JPEG image");
    for (const auto* bad : {&truncated, &lyingHeader}) {
        const Texture2D::Decoded result = Texture2D::Decode(*bad);
        EXPECT_EQ(result.texture, nullptr);
        EXPECT_TRUE(result.error.starts_with("The image could not be decoded")) << result.error;
    }
}

TEST_F(TextureDecodeTest, SpriteRectangleMustLieInItsTexture) {
    Texture2D texture(8, 8);
    EXPECT_NO_THROW(Sprite::Create(texture, Rect(4, 4, 4, 4)));
    EXPECT_THROW(Sprite::Create(texture, Rect(5, 0, 4, 4)), base::ArgumentException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 0, 4)), base::ArgumentException);
    EXPECT_THROW(Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 0.0f), base::ArgumentException);
    const auto sprite = Sprite::Create(texture, Rect(0, 0, 8, 4), {0.5f, 0.0f}, 4.0f);
    EXPECT_EQ(sprite->size(), Vector2(2.0f, 1.0f));
    EXPECT_EQ(sprite->pivot(), Vector2(4.0f, 0.0f));
}

}  // namespace
}  // namespace engine
