#pragma once
// The save-text scrambler. This is obfuscation, not protection: one XOR byte
// and Base64 keep the save file from reading as plain text, nothing more;
// anyone with the program can undo it. Nothing secret may rely on it.

#include "engine/json/JsonUtility.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quellix::Security {

class XorEncryption {
public:
    // Save files of every version are read with this byte: never change it.
    static constexpr std::uint8_t kDefaultConstant = 0x5A;

    explicit XorEncryption(std::uint8_t constant) : _Constant(constant) {}
    static const XorEncryption& Default();

    // Base64 of the UTF-8 bytes, each XOR the constant.
    std::string Encode(std::string_view input) const;
    template <class T>
    std::string EncodeObject(const T& objectToEncode) const {
        return Encode(engine::json::JsonUtility::ToJson(objectToEncode));
    }
    // None (with an "ERROR!: " log line) for text that is not Base64.
    std::optional<std::string> Decode(std::string_view base64String) const;

private:
    std::string Apply(std::string bytes) const;

    std::uint8_t _Constant;
};

}  // namespace Quellix::Security
