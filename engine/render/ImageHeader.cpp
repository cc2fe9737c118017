#include "engine/render/ImageHeader.h"

#include <array>
#include <cstring>
#include <string>

namespace engine {
namespace {

std::uint32_t Big32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t Big16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() &&
           std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

std::optional<ImageSize> PngSize(std::span<const std::uint8_t> bytes) {
    // Signature, IHDR length and type, then width and height.
    if (bytes.size() < 24 || !IsPng(bytes)) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    const std::uint32_t width = Big32(bytes.data() + 16);
    const std::uint32_t height = Big32(bytes.data() + 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

bool IsFrameMarker(std::uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> JpegSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
        const std::uint16_t length = Big16(bytes.data() + at + 2);
        if (length < 2) return std::nullopt;
        if (IsFrameMarker(marker)) {
            if (at + 9 > bytes.size()) return std::nullopt;
            const int height = Big16(bytes.data() + at + 5);
            const int width = Big16(bytes.data() + at + 7);
            if (width == 0 || height == 0) return std::nullopt;
            return ImageSize{width, height};
        }
        at += 2 + std::size_t{length};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes) {
    if (auto png = PngSize(bytes)) return png;
    return JpegSize(bytes);
}

std::optional<std::string> PngChunkProblem(std::span<const std::uint8_t> bytes, ImageSize size) {
    if (!IsPng(bytes)) return std::nullopt;
    // The most compressed image data a picture of this size can need: every row of
    // 16-bit RGBA with its filter byte (interlacing's passes add a few more), twice
    // over for an encoder that compresses badly, and some room for a small one.
    const std::uint64_t rows = std::uint64_t(size.height) * (std::uint64_t(size.width) * 8 + 8);
    const std::uint64_t maxImageData = 2 * rows + 64 * 1024;
    std::uint64_t imageData = 0;
    std::size_t at = kPngSignature.size();
    // Length, type and CRC; the data between the last two.
    constexpr std::size_t kFraming = 12;
    while (at < bytes.size()) {
        if (bytes.size() - at < kFraming) return "the file ends inside a chunk at byte " + std::to_string(at);
        const std::uint32_t length = Big32(bytes.data() + at);
        std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        for (char& c : type) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '?';  // the error shows letters only
        }
        const std::size_t room = bytes.size() - at - kFraming;
        if (length > room) {
            return "its chunk '" + type + "' at byte " + std::to_string(at) + " declares " + std::to_string(length) +
                   " bytes, more than the " + std::to_string(room) + " left";
        }
        if (type == "IEND") return std::nullopt;
        if (type == "IDAT") imageData += length;
        if (imageData > maxImageData) {
            return "its image data (" + std::to_string(imageData) + " bytes) is more than a " +
                   std::to_string(size.width) + " x " + std::to_string(size.height) + " picture can need";
        }
        at += kFraming + length;
    }
    return "the file ends before its end chunk";
}

}  // namespace engine
