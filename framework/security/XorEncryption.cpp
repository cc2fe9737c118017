/*
 * Scrambles text by XORing each byte and writing the result as Base64, and reads it back in the
 * reverse order. XOR with one byte undoes itself, so Apply serves both directions.
 */
#include "framework/security/XorEncryption.h"

#include "base/Base64.h"
#include "engine/log/Debug.h"

namespace Quellix::Security {

const XorEncryption& XorEncryption::Default() {
    static const XorEncryption shared(kDefaultConstant);
    return shared;
}

std::string XorEncryption::Apply(std::string bytes) const {
    // With 0x5A, 'A' (0x41) becomes 0x1B, and 0x1B becomes 'A' again.
    for (char& c : bytes) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ _Constant);
    return bytes;
}

std::string XorEncryption::Encode(std::string_view input) const {
    return base::Base64::Encode(std::string_view(Apply(std::string(input))));
}

std::optional<std::string> XorEncryption::Decode(std::string_view base64String) const {
    try {
        return Apply(base::Base64::DecodeToString(base64String));
    } catch (const std::exception& error) {
        engine::Debug::Log(std::string("ERROR!: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace Quellix::Security
