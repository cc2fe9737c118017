// Outside JSON through the package: parse, write the tree back and parse
// that again, then read it into a small record with both the package's and
// the engine utility's rules. Only the package's own error may come out.
#include "base/Exceptions.h"
#include "engine/json/JsonConvert.h"
#include "engine/json/JsonUtility.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Kind : std::int32_t { None = 0, Small = 1, Large = 9 };
VORNAK_ENUM_NAMES(Kind, None, Small, Large)

struct Inner {
    std::int32_t fuds = 0;
    double ratio = 0;
    std::vector<std::string> tags;
};
VORNAK_FIELDS(Inner, fuds, ratio, tags)

struct Sample {
    bool flag = false;
    std::uint8_t level = 0;
    std::int64_t stamp = 0;
    float scale = 0;
    std::string name;
    Kind kind = Kind::None;
    Inner inner;
    std::optional<Inner> maybe;
    std::vector<Inner> list;
    std::map<std::string, std::int32_t> counts;
    engine::json::Node raw;
};
VORNAK_FIELDS(Sample, flag, level, stamp, scale, name, kind, inner, maybe, list, counts, raw)

template <class F>
void PackageErrorsOnly(F&& f) {
    try {
        f();
    } catch (const base::JsonException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    PackageErrorsOnly([&] {
        const Node node = ParseNode(text, 64);
        // What the writer makes of a parsed tree must parse again to the same tree.
        const std::string written = NodeToText(node, size % 2 == 0 ? 0 : 2);
        if (ParseNode(written, 64) != node && !written.empty()) std::abort();
    });

    JsonSerializerSettings settings;
    settings.maxDepth = 64;
    settings.nullValueHandling = size % 3 == 0 ? NullValueHandling::Ignore : NullValueHandling::Include;
    settings.defaultValueHandling =
        size % 5 == 0 ? DefaultValueHandling::IgnoreAndPopulate : DefaultValueHandling::Include;
    settings.missingMemberHandling = size % 7 == 0 ? MissingMemberHandling::Error : MissingMemberHandling::Ignore;
    settings.objectCreationHandling = size % 2 == 0 ? ObjectCreationHandling::Replace : ObjectCreationHandling::Auto;
    PackageErrorsOnly([&] {
        const auto sample = JsonConvert::DeserializeObject<Sample>(text, settings);
        JsonConvert::SerializeObject(sample, settings);
    });
    PackageErrorsOnly([&] { JsonConvert::DeserializeObject<std::vector<std::int32_t>>(text, settings); });
    PackageErrorsOnly([&] {
        const auto sample = JsonUtility::FromJson<Sample>(text);
        JsonUtility::ToJson(sample, true);
    });
    return 0;
}
