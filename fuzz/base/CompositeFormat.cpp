// Format texts from data (localised patterns, configuration): a malformed
// item or numeric format is a FormatException, never a crash.
#include "base/Exceptions.h"
#include "base/Format.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    // Widths and precisions run to millions of characters, as the runtime's
    // do; keep the inputs to ones that finish quickly.
    int digits = 0;
    for (const char c : format) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 3) return 0;
    }
    try {
        base::Format(format, -1234.5678, 42, 0.1f, std::int64_t{-7}, 1e300, "text", true);
    } catch (const base::FormatException&) {
    }
    return 0;
}
