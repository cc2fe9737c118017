/*
 * Looks skins up by identifier with a linear scan, or by position in the list, where an empty
 * entry also gives null.
 */
#include "game/frame/skins/SkinObjectList.h"

namespace Vornak {

SkinObject* SkinObjectList::Find(Common::Config::SkinID skinID) const {
    for (const engine::Ref<SkinObject>& skin : _skinObjects) {
        if (skin && skin->SkinID() == skinID) return skin.get();
    }
    return nullptr;
}

SkinObject* SkinObjectList::FindWithIndex(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return _skinObjects[static_cast<std::size_t>(index)].get();
}

}  // namespace Vornak
