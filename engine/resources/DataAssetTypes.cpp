/*
 * Keeps two maps, name to type and type to entry, so that a name from a file and a live asset lead
 * to the same entry. A taken name is refused before either map changes.
 */
#include "engine/resources/DataAssetTypes.h"

#include "base/Exceptions.h"
#include "engine/resources/ScriptableObject.h"

namespace engine {

void DataAssetTypes::Add(std::type_index type, Entry entry) {
    if (byName_.contains(entry.name)) {
        throw base::ArgumentException("A data asset type named '" + entry.name + "' is already registered.", "name");
    }
    byName_.emplace(entry.name, type);
    // A type added under a second name gets its entry replaced; both names then find the new one.
    byType_.insert_or_assign(type, std::move(entry));
}

const DataAssetTypes::Entry* DataAssetTypes::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() ? &byType_.at(it->second) : nullptr;
}

const DataAssetTypes::Entry* DataAssetTypes::Of(const ScriptableObject& asset) const {
    const auto it = byType_.find(std::type_index(typeid(asset)));
    return it != byType_.end() ? &it->second : nullptr;
}

}  // namespace engine
