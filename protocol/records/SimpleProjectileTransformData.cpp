/*
 * Builds a projectile's record around one compressed position, and takes its size from the shared
 * layout. The default constructor delegates to the one here, so a default-built record already has
 * the position setting before a reader fills it.
 */
#include "protocol/records/SimpleProjectileTransformData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace Vornak::Common::Input {

using namespace Compression;

SimpleProjectileTransformData::SimpleProjectileTransformData(engine::Vector2 startPosition)
    : position(CompressionSettings::Vector(CompressedVector2Settings::position, startPosition)) {}

std::string SimpleProjectileTransformData::ToString() const {
    return "{ position: " + Extensions::ObjectExtensions::OwnText(position) + " }";
}

int32_t SimpleProjectileTransformData::GetSizeInBytes() const {
    // The parameter type of LayoutSize selects the layout's FieldSizer instance over a const
    // record.
    return Serialization::LayoutSize(*this, &Serialization::Layouts::SimpleProjectileTransformDataLayout);
}

}  // namespace Vornak::Common::Input
