#pragma once
// The configuration registry: parses each JSON configuration text into its
// record with the JSON package's process-wide defaults (missing members keep
// their defaults, unknown members are ignored, enumerations by name or
// number) and hands out copies. Records are added once and never replaced;
// one lock guards the table, and parsing runs outside it.

#include <memory>
#include <mutex>
#include <string_view>
#include <typeindex>

#include "base/Dictionary.h"
#include "engine/json/JsonConvert.h"
#include "protocol/config/IConfigsManager.h"

namespace Vornak::Common::Config {

class ConfigsManager : public IConfigsManager {
public:
    ConfigsManager() = default;
    ConfigsManager(const ConfigsManager&) = delete;
    ConfigsManager& operator=(const ConfigsManager&) = delete;

    // Fails with the JSON package's error when the text does not parse as a
    // T, and with base::DuplicateKeyException when a T is already stored; in
    // both cases nothing is stored.
    template <class T>
    void AddConfigContent(std::string_view content) {
        auto record = std::make_shared<const T>(engine::json::JsonConvert::DeserializeObject<T>(content));
        StoreConfig(typeid(T), TypeName<T>(), std::move(record));
    }

protected:
    std::shared_ptr<const void> FindConfig(std::type_index type, const char* typeName) const override;

private:
    void StoreConfig(std::type_index type, const char* typeName, std::shared_ptr<const void> record);

    mutable std::mutex _lockObject;
    // Stored records are immutable, so a copy may be taken after the lock is released.
    base::Dictionary<std::type_index, std::shared_ptr<const void>> _configs;
};

}  // namespace Vornak::Common::Config
