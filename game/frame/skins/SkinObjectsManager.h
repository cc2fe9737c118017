#pragma once
// The skins service. SkinObjectsManagerComponent, a start-up step, indexes
// the skins of its list by SkinID (list order; the first of an identifier
// wins), keeps the equipped skin and records equipping and unlocking in the
// save record (PersistenceManager::SaveWithModifications). The static facade
// SkinObjectsManager forwards to it: before the step registered it, reads
// give 0 or none and changes do nothing. Main thread.
//
// Configuration errors: a missing list stops the step ("SkinObjectList must
// not be null!"); a list without doggy (5) has no default skin; a list of
// single skin makes the bots' draw raise its argument error (two give the first).

#include "base/Dictionary.h"
#include "engine/object/Ref.h"
#include "game/frame/skins/SkinObject.h"
#include "game/frame/skins/SkinObjectList.h"
#include "game/frame/startup/GameInitialization.h"

namespace Vornak {

class SkinObjectsManagerComponent : public GameInitialization {
public:
    static constexpr const char* kMissingListText = "SkinObjectList must not be null!";

    using SkinID = Common::Config::SkinID;

    GameInitializationPriority InitPriority() const override { return GameInitializationPriority::SkinsManager; }
    engine::Routine Initialize() override;

    int SkinObjectListLength() const { return _SkinObjectList ? _SkinObjectList->Count() : 0; }
    SkinObject* Find(SkinID skinID) const;
    bool TryGetSkin(SkinID skinID, SkinObject*& skinObject) const;
    SkinObject* FindWithIndex(int index) const;
    SkinObject* GetDefaultSkin() const { return Find(kDefaultSkinID); }
    // A skin for a bot: one of the indexed skins but the last two.
    SkinObject* GetRandomSkinObject() const;
    // The default skin while no save record exists.
    SkinObject* CurrentSkin();
    // None equips the default skin.
    void SetCurrentSkin(SkinObject* skinObject);
    void SetCurrentSkinWithSkinID(SkinID skinID);
    // An unknown identifier does nothing.
    void UnlockSkin(SkinID skinID, bool isPurchased);

    static constexpr SkinID kDefaultSkinID = SkinID::doggy;

    engine::Ref<SkinObjectList> _SkinObjectList;

private:
    base::Dictionary<SkinID, engine::Ref<SkinObject>> _skinObjectsDict;
    engine::Ref<SkinObject> _currentSkin;
};

class SkinObjectsManager {
public:
    using SkinID = Common::Config::SkinID;
    static constexpr SkinID DEFAULT_SKIN_ID = SkinObjectsManagerComponent::kDefaultSkinID;

    SkinObjectsManager() = delete;

    static int SkinCount();
    static SkinObject* CurrentSkin();
    static bool TryGetSkin(SkinID skinId, SkinObject*& skinObject);
    static SkinObject* FindWithIndex(int index);
    static SkinObject* GetDefaultSkinObject();
    static SkinObject* GetRandomSkinObject();
    static void SetCurrentSkin(SkinObject* skinObject);
    static void SetCurrentSkinWithSkinID(SkinID skinID);
    static void UnlockSkin(SkinID skinID, bool isPurchased);
    static void SetManager(SkinObjectsManagerComponent* manager);
};

}  // namespace Vornak
