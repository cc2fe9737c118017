#pragma once
// The size an encoded picture declares, read from its header before anything
// is decoded, so that an oversized picture from the network is refused
// without allocating its pixels. PNG and baseline/progressive JPEG.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// None when the bytes are neither a PNG nor a JPEG with a frame header.
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes);

// Why the chunks of a PNG of `size` cannot be handed to the decoder, which
// trusts each chunk's declared length (and stalls for as long as a false one
// declares): a chunk running past the end of the file, a file without its end
// chunk, or more image data than a picture of that size can need. None when
// they fit, and for bytes that are no PNG.
std::optional<std::string> PngChunkProblem(std::span<const std::uint8_t> bytes, ImageSize size);

}  // namespace engine
