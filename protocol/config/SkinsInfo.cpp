/*
 * Keeps the skin table in one process-wide optional that Initialize fills from the registry
 * through SetSkinsData.
 */
#include "protocol/config/SkinsInfo.h"

#include <optional>

#include "base/Exceptions.h"
#include "protocol/config/IConfigsManager.h"

namespace Vornak::Common::Config {

namespace {

std::optional<base::Dictionary<SkinID, SkinsInfo::SkinData>>& Table() {
    static std::optional<base::Dictionary<SkinID, SkinsInfo::SkinData>> table;
    return table;
}

}  // namespace

const base::Dictionary<SkinID, SkinsInfo::SkinData>& SkinsInfo::SkinsData() {
    // Only a table never set fails here; an empty dictionary that was set is returned normally.
    if (!Table()) throw base::NullReferenceException();
    return *Table();
}

void SkinsInfo::SetSkinsData(base::Dictionary<SkinID, SkinData> skinsData) { Table() = std::move(skinsData); }

void SkinsInfo::Initialize(const IConfigsManager& configsManager) {
    SetSkinsData(configsManager.GetConfig<CommonSkinsData>().skinsData);
}

}  // namespace Vornak::Common::Config
