#pragma once
// Facades over the engine's preference store (main thread). Their booleans
// are stored as 1 or 0 and read as true only for 1; the game's own
// preference front reads any non-zero number as true over the same store.

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellix {
namespace Ambit {

// Changes stay in memory until Save.
class UserDefaults {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static void Save();
};

}  // namespace Ambit

// Booleans saved at once.
class PrefsUtil {
public:
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
};

}  // namespace Quellix
