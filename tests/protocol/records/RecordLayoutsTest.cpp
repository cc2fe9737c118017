// Each compressed field's setting as the layout names it is the one its
// record builds it with: a wrong name would leave the frame writer on its
// slow path without a word, or give the reference a different quantizer.

#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vornak::Common::Serialization {
namespace {

using Compression::CompressedFloat;
using Compression::CompressedFloatSettings;
using Compression::CompressedVector2;
using Compression::CompressedVector2Settings;

// Visits the fields; notes each compressed one whose named setting is not its own.
class NamedSettings {
public:
    // Read only inside the layouts' templates, which clang does not count as a use.
    [[maybe_unused]] static constexpr bool kReading = false;

    template <class T>
    void Value(const T&) {}
    void Value(const CompressedFloat& field, CompressedFloatSettings setting) {
        ++compressed;
        const auto row = static_cast<std::size_t>(setting);
        if (!Compression::SameSettings(field.Settings(), Compression::kFloatSettingsTable[row])) {
            wrong.push_back("float field " + std::to_string(compressed));
        }
    }
    void Value(const CompressedVector2& field, CompressedVector2Settings setting) {
        ++compressed;
        const auto row = static_cast<std::size_t>(setting);
        if (!Compression::SameSettings(field.Settings(), Compression::kVectorSettingsTable[row])) {
            wrong.push_back("vector field " + std::to_string(compressed));
        }
    }

    int compressed = 0;
    std::vector<std::string> wrong;
};

template <class Record, class Layout>
NamedSettings Visit(const Record& record, Layout layout) {
    NamedSettings io;
    layout(io, record);
    return io;
}

TEST(RecordLayouts, CompressedFieldsAreNamedWithTheirRecordsSettings) {
    Input::NetworkTransformData creature;
    creature.changes = static_cast<Input::NetworkTransformData::ChangeFlags>(0xFF);  // every field present
    Input::MapObjectData mapObject;
    mapObject.changes = static_cast<Input::MapObjectData::ChangeFlags>(0xFF);
    struct Case {
        const char* record;
        NamedSettings seen;
        int compressed;
    };
    const Case cases[] = {
        {"InstantiateData",
         Visit(Input::InstantiateData(), [](auto& io, const auto& r) { Layouts::InstantiateDataLayout(io, r); }), 2},
        {"InputData", Visit(Input::InputData(), [](auto& io, const auto& r) { Layouts::InputDataLayout(io, r); }), 2},
        {"NetworkTransformData",
         Visit(creature, [](auto& io, const auto& r) { Layouts::NetworkTransformDataLayout(io, r); }), 4},
        {"SimpleProjectileTransformData",
         Visit(Input::SimpleProjectileTransformData(),
               [](auto& io, const auto& r) { Layouts::SimpleProjectileTransformDataLayout(io, r); }),
         1},
        {"MapObjectData", Visit(mapObject, [](auto& io, const auto& r) { Layouts::MapObjectDataLayout(io, r); }), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.seen.compressed, c.compressed);
        EXPECT_EQ(c.seen.wrong, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace Vornak::Common::Serialization
