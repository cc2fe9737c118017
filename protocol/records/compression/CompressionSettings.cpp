/*
 * Turns a settings key into a reference to its row in a constant table, with one table for vectors
 * and one for floats.
 */
#include "protocol/records/compression/CompressionSettings.h"

#include "base/Exceptions.h"
#include "protocol/records/compression/CompressionTables.h"

namespace Vornak::Common::Compression {

namespace {

using VectorData = CompressedVector2::Vector2CompressionData;
using FloatData = CompressedFloat::FloatCompressionData;

template <class Table, class Key>
const auto& Lookup(const Table& table, Key key) {
    // The enumerator's number is the row position, so table rows must stand in enumerator order:
    // speed, numbered 3, reads the fourth float row.
    const auto index = static_cast<int32_t>(key);
    if (index < 0 || static_cast<size_t>(index) >= table.size()) throw base::KeyNotFoundException();
    return table[static_cast<size_t>(index)];
}

}  // namespace

const VectorData& CompressionSettings::vectorCompressionSettings(CompressedVector2Settings key) {
    return Lookup(kVectorSettingsTable, key);
}

const FloatData& CompressionSettings::floatCompressionSettings(CompressedFloatSettings key) {
    return Lookup(kFloatSettingsTable, key);
}

}  // namespace Vornak::Common::Compression
