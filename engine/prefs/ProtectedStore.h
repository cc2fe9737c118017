#pragma once
// Secrets (the access token) kept apart from the preferences: their own file
// in the persistent data folder, readable and writable only by the user
// (every write replaces it atomically with a private file). Each change is
// written at once. Values never reach the log; failures name only the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class LogService;

class ProtectedStore {
public:
    static constexpr std::string_view kFileName = "ProtectedStore";

    ProtectedStore(const std::filesystem::path& folder, LogService& log,
                   FileCalls& calls = SystemFileCalls::Instance());

    std::optional<std::string> Get(std::string_view key);
    // True when the file now holds the value.
    bool Set(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);

    const std::filesystem::path& file() const { return store_.file(); }

private:
    PreferenceStore store_;
};

}  // namespace engine
