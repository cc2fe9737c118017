// The save file keeps its text scrambled (XOR and Base64), and reads it back
// from a disk anything may have happened to. Unscrambling ends in bytes or in
// none (logged); whatever it gives scrambles again to a text that unscrambles
// to the same bytes.
#include "framework/security/XorEncryption.h"
#include "fuzz/support/QuietEngine.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietEngine::Get();  // refusals go to a log, not the console
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Quellix::Security::XorEncryption& scrambler = Quellix::Security::XorEncryption::Default();
    const std::optional<std::string> plain = scrambler.Decode(text);
    if (!plain) return 0;
    const std::optional<std::string> again = scrambler.Decode(scrambler.Encode(*plain));
    if (!again || *again != *plain) std::abort();
    return 0;
}
