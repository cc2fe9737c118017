#pragma once
// MD5 text hashes: 32 lower-case hexadecimal digits of the text's UTF-8 bytes.

#include <string>
#include <string_view>

namespace Quellix::Ambit {

struct StringUtility {
    // Never throws: a failure is logged and gives the empty text.
    static std::string GenerateMd5Hash(std::string_view text) noexcept;
};

struct StringExtension {
    static std::string ToMd5(std::string_view input) noexcept { return StringUtility::GenerateMd5Hash(input); }
    // The same digest; failures propagate.
    static std::string ToMD5(std::string_view str);
};

}  // namespace Quellix::Ambit
