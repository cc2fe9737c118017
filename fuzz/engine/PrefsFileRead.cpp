// The preference file is read back from the device's disk, where anything may
// have happened to it. A refusal says why; whatever reads writes out as a file
// that reads to the same entries (compared through their written form, which
// keeps a NaN as it is).
#include "engine/prefs/PrefsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = engine::PrefsFile::Read(text, error);
    if (!entries) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = engine::PrefsFile::Write(*entries);
    const auto again = engine::PrefsFile::Read(written, error);
    if (!again || again->size() != entries->size() || engine::PrefsFile::Write(*again) != written) std::abort();
    return 0;
}
