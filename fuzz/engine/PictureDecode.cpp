// Pictures come from the network and from resource files. Decoding ends in a
// picture within the cap or in a reason, in time that follows the bytes given
// (never what a chunk declares); a picture that decodes encodes to a PNG that
// decodes to the same pixels.
#include "engine/render/Texture2D.h"
#include "fuzz/support/QuietEngine.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietEngine::Get();
    // A cap small enough that the fuzzer spends its time on the readers, not on pixels.
    const engine::ImageDecodeLimits limits{256, 256, std::size_t{256} * 256 * 4};
    const engine::Texture2D::Decoded decoded = engine::Texture2D::Decode(std::span(data, size), limits);
    if (decoded.texture == nullptr) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const engine::Texture2D& picture = *decoded.texture;
    if (picture.width() < 1 || picture.height() < 1 || picture.width() > limits.maxWidth ||
        picture.height() > limits.maxHeight) {
        std::abort();
    }
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    const engine::Texture2D::Decoded again = engine::Texture2D::Decode(png, limits);
    if (again.texture == nullptr || again.texture->width() != picture.width() ||
        again.texture->height() != picture.height()) {
        std::abort();
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!(again.texture->GetPixel(x, y) == picture.GetPixel(x, y))) std::abort();
        }
    }
    return 0;
}
