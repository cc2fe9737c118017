#include "protocol/records/SkinsSelectData.h"

#include <algorithm>

#include "protocol/records/ObjectExtensions.h"
#include "protocol/records/ProtocolHelper.h"

namespace Vornak::Common::Input {

int32_t SkinsSelectData::GetSizeInBytes() const {
    return 4 + Serialization::ProtocolHelper::GetDictionaryBytesAmount(skinsData, 1, 1);
}

std::string SkinsSelectData::ToString() const {
    using Extensions::ObjectExtensions;
    return "{ fuds: " + ObjectExtensions::OwnText(fuds) +
           ", skinsData: " + ObjectExtensions::ToStringDetailed(skinsData) + " }";
}

bool operator==(const SkinsSelectData& a, const SkinsSelectData& b) {
    return a.fuds == b.fuds && std::equal(a.skinsData.begin(), a.skinsData.end(),
                                          b.skinsData.begin(), b.skinsData.end());
}

}  // namespace Vornak::Common::Input
