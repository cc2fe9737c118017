/*
 * Holds a texture's pixels as an RGBA32 surface and moves them to and from image files.
 * LoadResource finds and reads a file, then passes its bytes to Decode, which checks the header
 * and the limits before decoding and returns either a texture or an error text. Pixel access and
 * PNG encoding work on the same surface.
 */
#include "engine/render/Texture2D.h"

#include "base/Exceptions.h"
#include "engine/log/Debug.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"

#include <SDL_image.h>

#include <array>

namespace engine {
namespace {

// In a surface 10 high, y 0 is row 9. Coordinates are not checked here; GetPixel and SetPixel do
// that first. The pitch is used because rows may be padded.
std::uint8_t* PixelAt(SDL_Surface& surface, int x, int y) {
    // Rows are stored top first; the engine counts y from the bottom.
    const int row = surface.h - 1 - y;
    return static_cast<std::uint8_t*>(surface.pixels) + row * surface.pitch + x * 4;
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

Texture2D::Texture2D(int width, int height) {
    if (width < 1 || height < 1) throw base::ArgumentException("Texture size must be at least 1 x 1");
    surface_ = MakeRgbaSurface(width, height);
    if (surface_ == nullptr) throw base::InvalidOperationException(SDL_GetError());
    // Zero in all four channels: a new texture starts fully transparent.
    SDL_FillRect(surface_.get(), nullptr, 0);
}

Texture2D::Texture2D(SurfacePtr pixels) : surface_(std::move(pixels)) {
    // PixelAt and the pixel accessors rely on four bytes per pixel in the order r, g, b, a.
    if (surface_ == nullptr || surface_->format->format != SDL_PIXELFORMAT_RGBA32) {
        throw base::ArgumentException("Texture pixels must be an RGBA32 surface");
    }
}

Texture2D::Decoded Texture2D::Decode(std::span<const std::uint8_t> bytes, const ImageDecodeLimits& limits) {
    const std::optional<ImageSize> size = ReadImageSize(bytes);
    if (!size) return {nullptr, "The data is not a PNG or JPEG image"};
    // Worked out from the header alone, before pixel memory is spent: 4000 x 3000 needs 48,000,000
    // bytes. The factors are widened first so the product is not computed in int.
    const std::size_t decodedBytes = std::size_t(size->width) * std::size_t(size->height) * 4;
    if (size->width > limits.maxWidth || size->height > limits.maxHeight || decodedBytes > limits.maxBytes) {
        return {nullptr, "The image is too large to decode: " + SizeText(size->width, size->height)};
    }
    if (const std::optional<std::string> problem = PngChunkProblem(bytes, *size)) {
        return {nullptr, "The image could not be decoded: " + *problem};
    }
    // The stream reads the caller's bytes without copying them, so they must outlive the decoding.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SurfacePtr decoded(IMG_Load_RW(stream, 1));
    if (decoded == nullptr) return {nullptr, std::string("The image could not be decoded: ") + IMG_GetError()};
    // The header must not have lied about the size.
    if (decoded->w != size->width || decoded->h != size->height) {
        return {nullptr, "The image could not be decoded: its size differs from its header"};
    }
    // Files decode to various pixel formats, and the constructor accepts only RGBA32.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) return {nullptr, std::string("The image could not be decoded: ") + SDL_GetError()};
    return {std::make_unique<Texture2D>(std::move(rgba)), {}};
}

std::unique_ptr<Texture2D> Texture2D::LoadResource(ResourceStore& store, std::string_view path) {
    static constexpr std::array<std::string_view, 1> kExtensions{".png"};
    const auto file = store.FindFile(path, kExtensions);
    if (!file) {
        // A missing file is reported through the render system, while bytes that fail to decode
        // are logged below with the reason; both give null.
        store.engine().render().ReportMissing(path);
        return nullptr;
    }
    const std::optional<std::string> content = ResourceStore::ReadFile(*file);
    if (!content) return nullptr;
    const auto* data = reinterpret_cast<const std::uint8_t*>(content->data());
    Decoded decoded = Decode({data, content->size()});
    if (decoded.texture == nullptr) {
        Debug::LogError("Texture \"" + std::string(path) + "\": " + decoded.error);
        return nullptr;
    }
    decoded.texture->SetName(std::string(path));
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(decoded.texture);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    const std::uint8_t* p = PixelAt(*surface_, x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    // Writes outside the texture are ignored, as reads there give a default colour.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    std::uint8_t* p = PixelAt(*surface_, x, y);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return EncodePng(*surface_); }

// Encodes into memory through a custom SDL stream whose write callback appends to `out`. An empty
// result means failure.
std::vector<std::uint8_t> EncodePng(SDL_Surface& surface) {
    std::vector<std::uint8_t> out;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return out;
    stream->hidden.unknown.data1 = &out;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    // Nothing is repositioned: the stream only grows, and its end is reported.
    stream->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto& buffer = *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size * count);
        // SDL expects the number of items written, not bytes.
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        // Frees the stream alone; the vector belongs to EncodePng.
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 closes the stream in either case. Partial output is dropped on failure.
    if (IMG_SavePNG_RW(&surface, stream, 1) != 0) out.clear();
    return out;
}

}  // namespace engine
