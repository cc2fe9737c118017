/*
 * Sizes, prints and compares a currency balance held together with a dictionary of skin states.
 */
#include "protocol/records/SkinsSelectData.h"

#include <algorithm>

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/RecordLayouts.h"

namespace Vornak::Common::Input {

int32_t SkinsSelectData::GetSizeInBytes() const {
    return Serialization::LayoutSize(*this, &Serialization::Layouts::SkinsSelectDataLayout);
}

std::string SkinsSelectData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ fuds: " + ObjectExtensions::OwnText(fuds) +
           ", skinsData: " + ObjectExtensions::ToStringDetailed(skinsData) + " }";
}

bool operator==(const SkinsSelectData& a, const SkinsSelectData& b) {
    // The cheap balance test comes first. The four-iterator form of equal also compares lengths,
    // so a dictionary that is only the beginning of the other one counts as different.
    return a.fuds == b.fuds &&
           std::equal(a.skinsData.begin(), a.skinsData.end(), b.skinsData.begin(), b.skinsData.end());
}

}  // namespace Vornak::Common::Input
