#include "protocol/records/SkinSelectData.h"

#include "protocol/records/ObjectExtensions.h"

namespace Vornak::Common::Input {

std::string SkinSelectData::ToString() const {
    return "{ state: " + Extensions::ObjectExtensions::OwnText(state) + " }";
}

}  // namespace Vornak::Common::Input
