// Base64 from outside: malformed text is a FormatException, and whatever
// decodes encodes back to text that decodes to the same bytes.
#include "base/Base64.h"
#include "base/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes;
    try {
        bytes = base::Base64::Decode(text);
    } catch (const base::FormatException&) {
        return 0;
    }
    if (base::Base64::Decode(base::Base64::Encode(bytes)) != bytes) std::abort();
    return 0;
}
