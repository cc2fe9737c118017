/*
 * Gives one ability's upgrade state its debug text and wire size. The size is taken from the
 * layout the serializer also uses: 1 byte of level plus 4 of genes.
 */
#include "protocol/records/AbilityUpgradeData.h"

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Input {

std::string AbilityUpgradeData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ level: " + ObjectExtensions::OwnText(level) + ", genes: " + ObjectExtensions::OwnText(genes) + " }";
}

int32_t AbilityUpgradeData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::AbilityUpgradeDataLayout);
}

}  // namespace Vornak::Common::Input
