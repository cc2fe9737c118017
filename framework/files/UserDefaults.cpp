/*
 * Forwards preferences to the engine's store and maps booleans onto integers. UserDefaults leaves
 * saving to its caller, while PrefsUtil saves after each boolean it sets.
 */
#include "framework/files/UserDefaults.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Quellix {
namespace Ambit {

std::string UserDefaults::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::PlayerPrefs::GetString(key, defaultValue);
}
void UserDefaults::SetString(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::SetString(key, value);
}
std::int32_t UserDefaults::GetInt(std::string_view key, std::int32_t defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}
void UserDefaults::SetInt(std::string_view key, std::int32_t value) { engine::PlayerPrefs::SetInt(key, value); }
bool UserDefaults::GetBool(std::string_view key, bool defaultValue) {
    // The default takes the same mapping, so a missing key gives it back unchanged. A stored 2
    // reads as false.
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
void UserDefaults::SetBool(std::string_view key, bool value) { engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }
void UserDefaults::Save() { engine::PlayerPrefs::Save(); }

}  // namespace Ambit

void PrefsUtil::SetBool(std::string_view key, bool value) {
    Ambit::UserDefaults::SetBool(key, value);
    // Save takes no key: earlier UserDefaults changes that are still pending go out with this one.
    Ambit::UserDefaults::Save();
}
bool PrefsUtil::GetBool(std::string_view key, bool defaultValue) {
    return Ambit::UserDefaults::GetBool(key, defaultValue);
}

}  // namespace Quellix
