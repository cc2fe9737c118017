/*
 * Serves skins from an index that Initialize builds, and writes equip and unlock changes into the
 * save record. Initialize registers the component, and from then on the static functions fetch it
 * on each call and forward to it. Lookups by identifier and the random draw go through the
 * dictionary, while lookups by position go to the list itself, so positions there still count
 * empty and repeated entries.
 */
#include "game/frame/skins/SkinObjectsManager.h"

#include "base/Exceptions.h"
#include "engine/routine/Waits.h"
#include "game/frame/global/RegisteredManager.h"
#include "game/frame/helpers/ReliableRandom.h"
#include "game/frame/persistence/PersistenceManager.h"

#include <algorithm>
#include <memory>

namespace Vornak {
namespace {

using Registered = Global::RegisteredManager<SkinObjectsManagerComponent>;

}  // namespace

engine::Routine SkinObjectsManagerComponent::Initialize() {
    SkinObjectsManager::SetManager(this);
    if (!_SkinObjectList) throw base::Exception(kMissingListText);
    // Cleared first, so that running the step again keeps no entries of an earlier list.
    _skinObjectsDict.Clear();
    for (const engine::Ref<SkinObject>& skin : _SkinObjectList->SkinObjects()) {
        // Empty entries are left out, so the index can be shorter than the list.
        if (skin) _skinObjectsDict.TryAdd(skin->SkinID(), skin);
    }
    co_await engine::NextFrame{};
}

SkinObject* SkinObjectsManagerComponent::Find(SkinID skinID) const {
    const engine::Ref<SkinObject>* found = _skinObjectsDict.Find(skinID);
    return found != nullptr ? found->get() : nullptr;
}

bool SkinObjectsManagerComponent::TryGetSkin(SkinID skinID, SkinObject*& skinObject) const {
    // Written in both cases, so the caller's pointer is null after a failed lookup.
    skinObject = Find(skinID);
    return skinObject != nullptr;
}

SkinObject* SkinObjectsManagerComponent::FindWithIndex(int index) const {
    return _SkinObjectList ? _SkinObjectList->FindWithIndex(index) : nullptr;
}

SkinObject* SkinObjectsManagerComponent::GetRandomSkinObject() const {
    // The bound is the last position that can be drawn: with 10 indexed skins it is 7, which
    // leaves out positions 8 and 9.
    const int index = Helpers::ReliableRandom::Next(0, static_cast<int>(_skinObjectsDict.Count()) - 3);
    int position = 0;
    for (const auto& entry : _skinObjectsDict) {
        if (position++ == index) return entry.second.get();
    }
    return nullptr;
}

SkinObject* SkinObjectsManagerComponent::CurrentSkin() {
    // Without a save record this getter also overwrites the cached skin, which is why it is not
    // const. With a record the cached skin is returned as it stands.
    if (PersistenceManager::GetCurrentSaveFile() == nullptr) _currentSkin = GetDefaultSkin();
    return _currentSkin.get();
}

void SkinObjectsManagerComponent::SetCurrentSkin(SkinObject* skinObject) {
    // An identifier that is not indexed arrives here as null from SetCurrentSkinWithSkinID and so
    // equips the default skin.
    _currentSkin = skinObject != nullptr ? skinObject : GetDefaultSkin();
    // Taken after the fallback, so the save record and the cached skin name the same object.
    SkinObject* equipped = _currentSkin.get();
    PersistenceManager::SaveWithModifications(
        [equipped](SaveFile& record) { record.SkinData.currentSkinObject.skin = equipped; });
}

void SkinObjectsManagerComponent::SetCurrentSkinWithSkinID(SkinID skinID) { SetCurrentSkin(Find(skinID)); }

void SkinObjectsManagerComponent::UnlockSkin(SkinID skinID, bool isPurchased) {
    SkinObject* skin = Find(skinID);
    if (skin == nullptr) return;
    // The skin in memory is completed before the record is touched, so the transaction below is
    // built from its unlocked state.
    skin->Unlock(isPurchased);
    PersistenceManager::SaveWithModifications([skin](SaveFile& record) {
        const std::int32_t id = record.TransactionID();
        auto transaction = std::make_shared<SkinTransactionData>(id, *skin);
        std::vector<SavedSkin>& owned = record.SkinData.ownedSkins;
        const SavedSkin entry{engine::Ref<SkinObject>(skin)};
        // Unlocking an owned skin again adds no second entry here, but it still appends a
        // transaction.
        if (std::find(owned.begin(), owned.end(), entry) == owned.end()) owned.push_back(entry);
        record.TransactionList.push_back(std::move(transaction));
    });
}

int SkinObjectsManager::SkinCount() {
    const SkinObjectsManagerComponent* manager = Registered::Get();
    // Empty list entries are counted too, so an index below this number can still give null from
    // FindWithIndex.
    return manager != nullptr ? manager->SkinObjectListLength() : 0;
}

SkinObject* SkinObjectsManager::CurrentSkin() {
    SkinObjectsManagerComponent* manager = Registered::Get();
    return manager != nullptr ? manager->CurrentSkin() : nullptr;
}

bool SkinObjectsManager::TryGetSkin(SkinID skinId, SkinObject*& skinObject) {
    // Cleared here because without a manager the component that would write it is not reached.
    skinObject = nullptr;
    const SkinObjectsManagerComponent* manager = Registered::Get();
    return manager != nullptr && manager->TryGetSkin(skinId, skinObject);
}

SkinObject* SkinObjectsManager::FindWithIndex(int index) {
    const SkinObjectsManagerComponent* manager = Registered::Get();
    return manager != nullptr ? manager->FindWithIndex(index) : nullptr;
}

SkinObject* SkinObjectsManager::GetDefaultSkinObject() {
    const SkinObjectsManagerComponent* manager = Registered::Get();
    return manager != nullptr ? manager->GetDefaultSkin() : nullptr;
}

SkinObject* SkinObjectsManager::GetRandomSkinObject() {
    const SkinObjectsManagerComponent* manager = Registered::Get();
    return manager != nullptr ? manager->GetRandomSkinObject() : nullptr;
}

void SkinObjectsManager::SetCurrentSkin(SkinObject* skinObject) {
    if (SkinObjectsManagerComponent* manager = Registered::Get()) manager->SetCurrentSkin(skinObject);
}

void SkinObjectsManager::SetCurrentSkinWithSkinID(SkinID skinID) {
    if (SkinObjectsManagerComponent* manager = Registered::Get()) manager->SetCurrentSkinWithSkinID(skinID);
}

void SkinObjectsManager::UnlockSkin(SkinID skinID, bool isPurchased) {
    if (SkinObjectsManagerComponent* manager = Registered::Get()) manager->UnlockSkin(skinID, isPurchased);
}

void SkinObjectsManager::SetManager(SkinObjectsManagerComponent* manager) { Registered::Set(manager); }

}  // namespace Vornak
