#pragma once
// The game's skins, an ordered list asset. Empty entries (a missing asset)
// stay in the list and are never found.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/skins/SkinObject.h"

#include <string>
#include <vector>

namespace Vornak {

class SkinObjectList : public engine::ScriptableObject {
public:
    const std::string& ListName() const { return _ListName; }
    int Count() const { return static_cast<int>(_skinObjects.size()); }
    // The first skin with that identifier, or none.
    SkinObject* Find(Common::Config::SkinID skinID) const;
    // None out of range.
    SkinObject* FindWithIndex(int index) const;
    void Clear() { _skinObjects.clear(); }
    const std::vector<engine::Ref<SkinObject>>& SkinObjects() const { return _skinObjects; }

    std::string _ListName;
    std::vector<engine::Ref<SkinObject>> _skinObjects;
};

VORNAK_FIELD_TABLE(SkinObjectList, VORNAK_PRIVATE_FIELD(_ListName), VORNAK_PRIVATE_FIELD(_skinObjects))

}  // namespace Vornak
