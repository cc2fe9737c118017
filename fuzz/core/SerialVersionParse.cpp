// Version texts from outside (stored versions, the operating system's
// description, JSON): parsing never fails, and what it gives is consistent:
// a version equals its own text read again, compares equal to it and
// hashes alike.
#include "core/time/SerialVersion.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using Quellix::Ostrel::SerialVersion;

namespace {

void Check(bool ok, const SerialVersion& version) {
    if (ok) return;
    std::fprintf(stderr, "inconsistent version: '%s'\n", version.ToString().c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SerialVersion version(text);
    const SerialVersion again(version.ToString());
    Check(version.Equals(again) && version.CompareTo(again) == 0 && again.CompareTo(version) == 0, version);
    Check(version.GetHashCode() == again.GetHashCode(), version);
    Check(version.IsValid() == !version.ToString().empty(), version);
    Check(version.Length() > 0 || !version.IsValid(), version);
    (void)version.ToString(true);
    (void)version.ToSemverString(false);
    (void)version.WriteJson(false);
    (void)SerialVersion::ExtractOSVersion(text);
    return 0;
}
