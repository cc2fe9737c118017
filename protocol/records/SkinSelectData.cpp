/*
 * Builds the log text and the byte count of a one-field record, the count coming from a layout
 * description shared with the serialization code.
 */
#include "protocol/records/SkinSelectData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Input {

std::string SkinSelectData::ToString() const {
    return "{ state: " + Extensions::ObjectExtensions::OwnText(state) + " }";
}

int32_t SkinSelectData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::SkinSelectDataLayout);
}

}  // namespace Vornak::Common::Input
