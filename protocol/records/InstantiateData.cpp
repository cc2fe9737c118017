/*
 * Builds the creation record of a networked object from plain values, and gives its encoded size
 * and its text form.
 */
#include "protocol/records/InstantiateData.h"

#include "protocol/config/VocabularyNames.h"
#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"
#include "protocol/records/compression/CompressionSettings.h"

namespace Vornak::Common::Input {

using namespace Compression;

// Position and rotation are compressed here, each under its own setting; the other fields are kept
// as given. The default constructor delegates here with zeros, so an empty record is compressed
// the same way.
InstantiateData::InstantiateData(int16_t id, Codes::ObjectTypeID typeID, int32_t time, bool isPlayers,
                                 engine::Vector2 position, float rotation)
    : objectID(id),
      objectTypeID(typeID),
      timestamp(time),
      belongsToPlayer(isPlayers),
      startPosition(CompressionSettings::Vector(CompressedVector2Settings::position, position)),
      startRotation(CompressionSettings::Float(CompressedFloatSettings::rotation, rotation)) {}

// The size is worked out from the field layout rather than kept as a constant, so it follows the
// layout when a field is added.
int32_t InstantiateData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::InstantiateDataLayout);
}

std::string InstantiateData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ objectID: " + ObjectExtensions::OwnText(objectID) +
           ", objectTypeID: " + ObjectExtensions::OwnText(objectTypeID) +
           ", timestamp: " + ObjectExtensions::OwnText(timestamp) +
           ", belongsToPlayer: " + ObjectExtensions::OwnText(belongsToPlayer) +
           ", startPosition: " + ObjectExtensions::OwnText(startPosition) +
           ", startRotation: " + ObjectExtensions::OwnText(startRotation) + " }";
}

}  // namespace Vornak::Common::Input
