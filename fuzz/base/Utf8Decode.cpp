// UTF-8 from outside (wire texts, files): decoding never fails, and every
// route through the helpers agrees on the repaired text.
#include "base/Utf.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::u16string utf16 = base::Utf8ToUtf16(text);
    const std::string repaired = base::ToValidUtf8(text);
    if (base::Utf16Length(text) != utf16.size()) std::abort();
    if (base::Utf16ToUtf8(utf16) != repaired) std::abort();
    if (!base::IsValidUtf8(repaired)) std::abort();
    if (base::IsValidUtf8(text) != (repaired == text)) std::abort();
    if (base::CompareOrdinal(text, repaired) != 0) std::abort();
    return 0;
}
