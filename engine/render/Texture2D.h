#pragma once
// A picture in memory: 32-bit RGBA pixels. Pixel (0, 0) is the bottom-left
// one, as in the engine's textures. Made blank, decoded from PNG or JPEG
// bytes (with a cap on the decoded size, since pictures also come from the
// network), or loaded from a ".png" file of the resource folder.
// A renderer uploads it on first use and again after Apply().

#include "engine/math/Color32.h"
#include "engine/object/Object.h"
#include "engine/render/SdlHandles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceStore;

struct ImageDecodeLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    // Of the decoded pixels (4 bytes each).
    std::size_t maxBytes = std::size_t{64} << 20;
};

class Texture2D : public Object {
public:
    struct Decoded;

    // Transparent black pixels; throws base::ArgumentException for a size below 1.
    Texture2D(int width, int height);
    // Takes the pixels of an RGBA32 surface.
    explicit Texture2D(SurfacePtr pixels);

    // The picture in `bytes`, or no texture and the reason.
    static Decoded Decode(std::span<const std::uint8_t> bytes, const ImageDecodeLimits& limits = {});
    // "<path>.png" below the resource folder; a missing or bad file is logged with its name.
    static std::unique_ptr<Texture2D> LoadResource(ResourceStore& store, std::string_view path);

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

    Color32 GetPixel(int x, int y) const;
    // Outside the picture: nothing.
    void SetPixel(int x, int y, Color32 color);
    // Marks the pixels changed so that renderers upload them again.
    void Apply() { ++revision_; }
    std::uint64_t revision() const { return revision_; }

    // The pixels as a PNG file.
    std::vector<std::uint8_t> EncodeToPNG() const;

    SDL_Surface& surface() const { return *surface_; }

private:
    SurfacePtr surface_;
    std::uint64_t revision_ = 1;
};

struct Texture2D::Decoded {
    std::unique_ptr<Texture2D> texture;
    std::string error;
};

// The bytes of `surface` as a PNG file; empty when SDL_image fails.
std::vector<std::uint8_t> EncodePng(SDL_Surface& surface);

}  // namespace engine
