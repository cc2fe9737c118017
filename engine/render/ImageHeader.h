#pragma once
// The size an encoded picture declares, read from its header before anything
// is decoded, so that an oversized picture from the network is refused
// without allocating its pixels. PNG and baseline/progressive JPEG.

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// None when the bytes are neither a PNG nor a JPEG with a frame header.
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes);

}  // namespace engine
