/*
 * Provides the MD5 helpers in two failure styles: one logs and returns an empty text, the other
 * lets the exception through.
 */
#include "framework/ambit/StringUtility.h"

#include "base/Md5.h"
#include "framework/ambit/Log.h"

namespace Quellix::Ambit {

std::string StringUtility::GenerateMd5Hash(std::string_view text) noexcept {
    try {
        return base::Md5::HexOf(text);
    } catch (const std::exception& error) {
        // Logging may throw too, and an exception leaving a noexcept function would terminate the
        // process.
        try {
            Log::Exception(error);
        } catch (...) {
        }
        return {};
    }
}

std::string StringExtension::ToMD5(std::string_view str) { return base::Md5::HexOf(str); }

}  // namespace Quellix::Ambit
