/*
 * Builds new records and completes ones that were read. Reading turns each saved skin number into
 * a pointer through the skins list and leaves null where that fails, so ResolveSkins has to follow
 * before the skins are used.
 */
#include "game/frame/persistence/SaveFile.h"

#include "game/frame/skins/SkinObjectsManager.h"

#include <algorithm>

namespace Vornak {

SkinSaveData::SkinSaveData(SkinObject* skin) {
    currentSkinObject.skin = skin != nullptr ? skin : SkinObjectsManager::GetDefaultSkinObject();
    // With no default skin to be had, the owned list stays empty instead of holding a null entry.
    if (currentSkinObject.skin) ownedSkins.push_back(currentSkinObject);
}

SkinTransactionData::SkinTransactionData(std::int32_t id, const SkinObject& skinObject)
    : id_(id),
      transaction_(skinObject.SkinID(), skinObject.PurchaseCost(), skinObject.ShareType() != Config::ShareType::none) {}

SaveFile::SaveFile() = default;

void SaveFile::ResolveSkins() {
    if (!SkinData.currentSkinObject.skin) SkinData.currentSkinObject.skin = SkinObjectsManager::GetDefaultSkinObject();
    std::erase_if(SkinData.ownedSkins, [](const SavedSkin& owned) { return !owned.skin; });
}

}  // namespace Vornak

namespace engine::json {

void JsonAdapter<Vornak::SavedSkin>::Read(const Node& node, Vornak::SavedSkin& value) {
    // Cleared first, so each early return below leaves no skin instead of the value set earlier.
    value.skin = nullptr;
    if (!node.is_object()) return;
    const auto found = node.find(kKey);
    // Non-negative integers read as unsigned; anything else names no skin.
    if (found == node.end() || !found->is_number_unsigned()) return;
    const std::uint64_t id = found->get<std::uint64_t>();
    // Tested before the cast: cut to one byte, 261 would become 5 and name a different skin.
    if (id > 255) return;
    Vornak::SkinObject* skin = nullptr;
    if (Vornak::SkinObjectsManager::TryGetSkin(static_cast<Vornak::Common::Config::SkinID>(id), skin)) {
        value.skin = skin;
    }
}

}  // namespace engine::json
