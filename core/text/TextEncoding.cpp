/*
 * Holds the shared encoding objects and turns UTF-8 text into bytes. GetBytes leaves the
 * byte-order mark out, so a caller that starts a file writes GetPreamble first and the text's
 * bytes after it.
 */
#include "core/text/TextEncoding.h"

#include "base/Utf.h"

namespace Quellix::Ostrel {

const TextEncoding& TextEncoding::UTF8() {
    static constexpr TextEncoding encoding(Kind::Utf8, true);
    return encoding;
}
const TextEncoding& TextEncoding::UTF8NoBOM() {
    static constexpr TextEncoding encoding(Kind::Utf8, false);
    return encoding;
}
const TextEncoding& TextEncoding::Unicode() {
    static constexpr TextEncoding encoding(Kind::Utf16LE, true);
    return encoding;
}

std::vector<uint8_t> TextEncoding::GetBytes(std::string_view text) const {
    if (m_Kind == Kind::Utf8) {
        const std::string valid = base::ToValidUtf8(text);
        return std::vector<uint8_t>(valid.begin(), valid.end());
    }
    std::vector<uint8_t> bytes;
    for (const char16_t unit : base::Utf8ToUtf16(text)) {
        // Low byte first, matching the FF FE mark: the euro sign, unit 0x20AC, goes out as AC 20.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::vector<uint8_t> TextEncoding::GetPreamble() const {
    if (!m_Mark) return {};
    if (m_Kind == Kind::Utf8) return {0xEF, 0xBB, 0xBF};
    return {0xFF, 0xFE};
}

}  // namespace Quellix::Ostrel
