/*
 * A static front for the current engine's PreferenceStore: each call finds the store and passes
 * its arguments straight on, keeping no state here. How keys, defaults and saving behave is
 * therefore decided by the store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Looked up on every call rather than cached, so calls follow whichever engine is current; one
// must exist before any preference is touched.
PreferenceStore& Store() { return Engine::Current().prefs(); }

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace engine
