/*
 * Wraps a PreferenceStore of its own and follows each change with a Save.
 */
#include "engine/prefs/ProtectedStore.h"

namespace engine {

ProtectedStore::ProtectedStore(const std::filesystem::path& folder, LogService& log, FileCalls& calls)
    : store_(folder / kFileName, log, calls) {}

std::optional<std::string> ProtectedStore::Get(std::string_view key) {
    if (!store_.HasKey(key)) return std::nullopt;
    return store_.GetString(key);
}

bool ProtectedStore::Set(std::string_view key, std::string_view value) {
    store_.SetString(key, value);
    // After a failed save the new value stays in memory, so Get returns it and the next Set or
    // Delete tries again to write it.
    return store_.Save();
}

bool ProtectedStore::Delete(std::string_view key) {
    store_.DeleteKey(key);
    return store_.Save();
}

}  // namespace engine
