// The lean JSON reader on outside text: it never crashes, hangs or recurses
// without bound; a bad \u escape is its one error (FormatException). Whatever
// it reads, the writer writes, and reading that text back gives the same
// value (whole doubles read back as integers).
#include "base/Exceptions.h"
#include "core/json/LeanJson.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace Quellix::Ostrel;

bool Same(const std::any& a, const std::any& b) {
    if (const auto* x = std::any_cast<double>(&a)) {
        if (std::isnan(*x)) {
            const auto* y = std::any_cast<double>(&b);
            return y != nullptr && std::isnan(*y);
        }
        // A whole double is written without a point and reads back as an integer.
        if (const auto* n = std::any_cast<int64_t>(&b)) return static_cast<double>(*n) == *x;
        const auto* y = std::any_cast<double>(&b);
        return y != nullptr && *x == *y && std::signbit(*x) == std::signbit(*y);
    }
    if (a.type() != b.type()) return false;
    if (!a.has_value()) return true;
    if (const auto* x = std::any_cast<int64_t>(&a)) return *x == *std::any_cast<int64_t>(&b);
    if (const auto* x = std::any_cast<bool>(&a)) return *x == *std::any_cast<bool>(&b);
    if (const auto* x = std::any_cast<std::string>(&a)) return *x == *std::any_cast<std::string>(&b);
    if (const auto* x = AsJsonArray(a)) {
        const auto* y = AsJsonArray(b);
        if (y == nullptr || (*x)->size() != (*y)->size()) return false;
        for (size_t i = 0; i < (*x)->size(); ++i) {
            if (!Same((**x)[i], (**y)[i])) return false;
        }
        return true;
    }
    const auto* x = AsJsonObject(a);
    const auto* y = AsJsonObject(b);
    if (x == nullptr || y == nullptr || (*x)->Count() != (*y)->Count()) return false;
    bool same = true;
    if ((*x)->Count() == 0) return true;
    auto walk = (*x)->GetEnumerator();
    while (same && walk.Advance()) {
        const std::any* other = (*y)->FindPtr(walk.Key());
        same = other != nullptr && Same(walk.Value(), *other);
    }
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::any parsed;
    try {
        parsed = LeanJson::Deserialize(text);
    } catch (const base::FormatException&) {
        return 0;
    }
    const std::string compact = LeanJson::Serialize(parsed, false);
    const std::string pretty = LeanJson::Serialize(parsed, true);
    if (!Same(parsed, LeanJson::Deserialize(compact)) || !Same(parsed, LeanJson::Deserialize(pretty))) {
        std::fprintf(stderr, "does not read back: %s\n", compact.c_str());
        std::abort();
    }
    return 0;
}
