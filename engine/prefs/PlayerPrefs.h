#pragma once
// The engine's static preference facade over the running engine's store
// (see PreferenceStore): typed values under text keys, kept across runs.
//
//   PlayerPrefs::SetInt("SessionCount", PlayerPrefs::GetInt("SessionCount") + 1);
//   PlayerPrefs::Save();  // otherwise written when the application quits
//
// A key read as another type than it holds gives the default.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the changes to disk now; a failure is logged.
    static void Save();
};

}  // namespace engine
