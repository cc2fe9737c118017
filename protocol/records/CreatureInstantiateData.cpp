/*
 * Gives a creature's creation record its encoded size and its text form.
 */
#include "protocol/records/CreatureInstantiateData.h"

#include "protocol/config/VocabularyNames.h"
#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Input {

int32_t CreatureInstantiateData::GetSizeInBytes() const {
    // The layout walks the record as it is now, so ask again after the nickname or the abilities
    // change instead of keeping the result.
    return Serialization::LayoutSize(*this, &Serialization::Layouts::PlayerInstantiateDataLayout);
}

std::string CreatureInstantiateData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ nickname: " + nickname + ", chosenAbilities: " + ObjectExtensions::ToStringDetailed(chosenAbilities) +
           ", transform: " + transform.ToString() + ", skinBackColor: " + ObjectExtensions::OwnText(skinBackColor) +
           " }";
}

}  // namespace Vornak::Common::Input
