#pragma once
// The engine's key-value preference store: typed values (32-bit integer,
// 32-bit float, text) under text keys, kept in memory and written to one
// file in the persistent data folder on Save (and by the engine when the
// application quits). One value per key: setting a key of another type
// replaces its value, and reading a key as the wrong type gives the default,
// as a missing key does.
//
// The file is read once, at the first use or at launch, whichever comes
// first. A file that cannot be read (corrupt, cut off, too large) is
// reported as a warning and the store starts empty; it is never used in
// part. Saving replaces the file atomically, so a crash leaves the old or
// the new store; a failed save is logged, keeps the old file and leaves the
// changes pending for the next Save.
//
// Meant for the main thread; calls from elsewhere are serialised.

#include "engine/files/FileCalls.h"
#include "engine/prefs/PrefValue.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class LogService;

class PreferenceStore {
public:
    // The file's name in the persistent data folder.
    static constexpr std::string_view kFileName = "PlayerPrefs";
    // A larger file is not read, and a larger store not written.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    // Saves go through `calls` (the engine passes its files service's).
    PreferenceStore(std::filesystem::path file, LogService& log, FileCalls& calls = SystemFileCalls::Instance());

    const std::filesystem::path& file() const { return file_; }

    // Reads the file unless already done.
    void Load();

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store when it changed since it was read or last written.
    // True when the file now holds the store.
    bool Save();

private:
    void LoadLocked();
    void Put(std::string_view key, PrefValue value);
    template <class T>
    T Get(std::string_view key, T defaultValue);

    const std::filesystem::path file_;
    LogService& log_;
    FileCalls& calls_;
    // Recursive: a log receiver of a warning may use the store.
    std::recursive_mutex mutex_;
    PrefEntries entries_;
    bool loaded_ = false;
    bool changed_ = false;
};

}  // namespace engine
