/*
 * Reads and writes the game's persistent values, converting each between its own type and the
 * integer or text the preference store holds. Simple settings are generated from the header's
 * lists, while records go through JSON, pictures through PNG and Base64, and dates through fixed
 * text. The access token goes to the protected store instead. Setters change the store at once,
 * and WriteSavesData is what saves it. LoadSavesData and WriteSavesData carry the nickname and
 * token to and from GameController.
 */
#include "game/frame/global/SavesController.h"

#include "base/Base64.h"
#include "base/DateTime.h"
#include "engine/math/Rect.h"
#include "engine/prefs/ProtectedStore.h"
#include "engine/runtime/Engine.h"
#include "game/frame/global/GameController.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace Vornak::Global {
namespace {

using engine::PlayerPrefs;

// The default goes through the same integer form, so an absent key and a stored 1 or 0 take one
// path.
bool ReadFlag(std::string_view key, bool defaultValue) { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0; }
void WriteFlag(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

constexpr std::string_view kDateFormat = "MM/dd/yyyy HH:mm:ss";

}  // namespace

// Turns each row of the list into a getter and a setter: the row IsSoundOn gives IsSoundOn(), true
// while the key is absent, and SetIsSoundOn(bool). A new row in the header therefore needs no code
// here.
#define VORNAK_SAVES_FLAG_DEFINITION(Name, Key, Default)            \
    bool SavesController::Name() { return ReadFlag(Key, Default); } \
    void SavesController::Set##Name(bool value) { WriteFlag(Key, value); }
VORNAK_SAVES_FLAGS(VORNAK_SAVES_FLAG_DEFINITION)
#undef VORNAK_SAVES_FLAG_DEFINITION

#define VORNAK_SAVES_INTEGER_DEFINITION(Name, Key, Default, NotNegative)               \
    std::int32_t SavesController::Name() { return PlayerPrefs::GetInt(Key, Default); } \
    void SavesController::Set##Name(std::int32_t value) {                              \
        PlayerPrefs::SetInt(Key, (NotNegative) ? std::max(value, 0) : value);          \
    }
VORNAK_SAVES_INTEGERS(VORNAK_SAVES_INTEGER_DEFINITION)
#undef VORNAK_SAVES_INTEGER_DEFINITION

#define VORNAK_SAVES_TEXT_DEFINITION(Name, Key)                                 \
    std::string SavesController::Name() { return PlayerPrefs::GetString(Key); } \
    void SavesController::Set##Name(std::string_view value) { PlayerPrefs::SetString(Key, value); }
VORNAK_SAVES_TEXTS(VORNAK_SAVES_TEXT_DEFINITION)
#undef VORNAK_SAVES_TEXT_DEFINITION

void SavesController::SetVersion(std::string_view version) { PlayerPrefs::SetString(kVersionKey, version); }

// Negative values are stored as 0, so -2 becomes 0.
void SavesController::SetSessionsWithoutWatchingVideo(std::int32_t value) {
    PlayerPrefs::SetInt(kSessionsWithoutWatchingVideoKey, std::max(value, 0));
}

SavesController::SkinID SavesController::CurrentSkinID() {
    return static_cast<SkinID>(PlayerPrefs::GetInt(kCurrentSkinIDKey, 5));
}
void SavesController::SetCurrentSkinID(SkinID skinID) {
    PlayerPrefs::SetInt(kCurrentSkinIDKey, static_cast<std::int32_t>(skinID));
}

bool SavesController::IsAdsFree() { return ReadFlag(kIsAdsFreeKey, false); }
std::int32_t SavesController::TotalFudSpent() { return PlayerPrefs::GetInt(kTotalFudSpentKey, 0); }
std::int32_t SavesController::SoftCurrencyPurchaseCount() {
    return PlayerPrefs::GetInt(kSoftCurrencyPurchaseCountKey, 0);
}

// An absent token reads as an empty string, which matches SetAccessToken deleting the key when
// given one.
std::string SavesController::AccessToken() {
    return engine::Engine::Current().protectedStore().Get(kAccessTokenKey).value_or(std::string());
}
void SavesController::SetAccessToken(std::string_view token) {
    engine::ProtectedStore& store = engine::Engine::Current().protectedStore();
    if (token.empty()) {
        store.Delete(kAccessTokenKey);
    } else {
        store.Set(kAccessTokenKey, token);
    }
}

// The provider is stored by its enumerator's name, so renaming an enumerator makes values stored
// under the old name read as none.
std::optional<SavesController::AuthenticationProvider> SavesController::AuthProviderId() {
    const std::string text = PlayerPrefs::GetString(kAuthProviderIdKey);
    for (const auto& entry : base::EnumNamesOf<AuthenticationProvider>.names) {
        if (entry.name == text) return entry.value;
    }
    return std::nullopt;
}
void SavesController::SetAuthProviderId(std::optional<AuthenticationProvider> provider) {
    if (!provider) {
        PlayerPrefs::DeleteKey(kAuthProviderIdKey);
        return;
    }
    for (const auto& entry : base::EnumNamesOf<AuthenticationProvider>.names) {
        if (entry.value == *provider) PlayerPrefs::SetString(kAuthProviderIdKey, entry.name);
    }
}

std::vector<SavesController::AuthenticationProvider> SavesController::AuthProviderIds() {
    // An absent key, an empty text and an unreadable one all end as an empty list; the unreadable
    // one also logs a warning.
    return FromJson<std::vector<AuthenticationProvider>>(kAuthProviderIdsKey,
                                                         PlayerPrefs::GetString(kAuthProviderIdsKey, "[]"))
        .value_or(std::vector<AuthenticationProvider>());
}
void SavesController::SetAuthProviderIds(const std::vector<AuthenticationProvider>& providers) {
    // Wrapped in an optional that is always filled, so an empty list is stored as an empty array
    // and the key is not deleted.
    SetJson(kAuthProviderIdsKey, std::optional<std::vector<AuthenticationProvider>>(providers));
}

std::optional<ProfilePictureImage> SavesController::ProfilePicture() {
    const std::string text = PlayerPrefs::GetString(kProfilePictureKey);
    if (text.empty()) return std::nullopt;
    try {
        const std::vector<std::uint8_t> bytes = base::Base64::Decode(text);
        engine::Texture2D::Decoded decoded = engine::Texture2D::Decode(bytes);
        // Thrown to reach the catch below, so that bad Base64 and bad image data are logged alike
        // and both give none.
        if (!decoded.texture) throw base::ArgumentException(decoded.error);
        ProfilePictureImage image;
        // The texture moves into the result before the sprite is made from it. The struct declares
        // the texture first, so the sprite is destroyed before the texture.
        image.texture = std::move(decoded.texture);
        const float width = static_cast<float>(image.texture->width());
        const float height = static_cast<float>(image.texture->height());
        image.sprite = engine::Sprite::Create(*image.texture, engine::Rect(0.0f, 0.0f, width, height),
                                              engine::Vector2(0.5f, 0.5f), 100.0f);
        return image;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("An error occurred while decoding profile picture. Details: ") + e.what());
        return std::nullopt;
    }
}

// Stores the whole texture behind the sprite as PNG in Base64. The key is written last, so a
// failure on the way is logged and leaves the picture stored earlier in place.
void SavesController::SetProfilePicture(const engine::Sprite* sprite) {
    if (sprite == nullptr) {
        if (PlayerPrefs::HasKey(kProfilePictureKey)) PlayerPrefs::DeleteKey(kProfilePictureKey);
        return;
    }
    try {
        if (sprite->texture() == nullptr) throw base::NullReferenceException();
        const std::vector<std::uint8_t> png = sprite->texture()->EncodeToPNG();
        if (png.empty()) throw base::InvalidOperationException("The picture could not be encoded as PNG.");
        const std::string text = base::Base64::Encode(std::span<const std::uint8_t>(png));
        if (!text.empty()) PlayerPrefs::SetString(kProfilePictureKey, text);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("An error occurred while encoding profile picture. Details: ") + e.what());
    }
}

std::optional<AdImpressionData> SavesController::AdImpressions() {
    return FromJson<AdImpressionData>(kAdImpressionDataKey, PlayerPrefs::GetString(kAdImpressionDataKey));
}
void SavesController::SetAdImpressions(const std::optional<AdImpressionData>& data) {
    SetJson(kAdImpressionDataKey, data);
}

// Reads the whole record, adds n to the counter picked by the member pointer and writes the record
// back. With totals 4, 2 and 7, AddTotalRVImpressions(1) stores 5, 2 and 7. An absent or
// unreadable record counts from zeros.
void SavesController::AddImpressions(std::int32_t AdImpressionData::*counter, std::int32_t n) {
    AdImpressionData data = AdImpressions().value_or(AdImpressionData{});
    data.*counter += n;
    SetAdImpressions(data);
}
void SavesController::AddTotalRVImpressions(std::int32_t n) {
    AddImpressions(&AdImpressionData::TotalRVImpressions, n);
}
void SavesController::AddTotalInterstitialImpressions(std::int32_t n) {
    AddImpressions(&AdImpressionData::TotalInterstitialImpressions, n);
}
void SavesController::AddTotalBannerImpressions(std::int32_t n) {
    AddImpressions(&AdImpressionData::TotalBannerImpressions, n);
}

std::optional<base::DateTime> SavesController::DailyLoginDate() {
    const std::string text = PlayerPrefs::GetString(kDailyLoginDateKey);
    base::DateTime date;
    if (text.empty() || !base::DateTime::TryParse(text, date)) return std::nullopt;
    return date;
}
void SavesController::SetDailyLoginDate(const std::optional<base::DateTime>& date) {
    // The format stops at whole seconds, so any fraction is lost when the date is read back.
    if (date) PlayerPrefs::SetString(kDailyLoginDateKey, date->ToString(kDateFormat));
}

std::int64_t SavesController::LastLoginDateEpochSeconds() {
    const std::string text = PlayerPrefs::GetString(kLastLoginDateEpochSecondsKey, "0");
    std::int64_t seconds = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    // from_chars stops at the first character it cannot use, so "123abc" parses as 123 and only
    // the end check rejects it. A number too large for 64 bits is caught by the error code. An
    // absent key arrives as "0" and passes without a warning.
    if (text.empty() || error != std::errc() || stop != end) {
        WarnUnreadable(kLastLoginDateEpochSecondsKey, "not a decimal integer");
        return 0;
    }
    return seconds;
}
void SavesController::SetLastLoginDateEpochSeconds(std::int64_t seconds) {
    PlayerPrefs::SetString(kLastLoginDateEpochSecondsKey, std::to_string(seconds));
}

// Only logs; the stored text stays as it is until a setter replaces it.
void SavesController::WarnUnreadable(std::string_view key, std::string_view reason) {
    engine::Debug::LogWarning("The preference '" + std::string(key) +
                              "' could not be read and counts as absent: " + std::string(reason));
}

// Copies just the two values GameController keeps for the run; the other settings are read from
// the store when asked for.
void SavesController::LoadSavesData(GameController& gameController) const {
    gameController.SetNickname(Nickname());
    gameController.SetAccessToken(AccessToken());
}

// The controller's values replace the stored ones, so an empty token in the controller deletes the
// stored token.
void SavesController::WriteSavesData(const GameController& gameController) const {
    const Config::GameConfig& config = gameController.GameConfiguration();
    SetVersion(config.GameVersion());
    SetNickname(gameController.Nickname());
    SetAccessToken(gameController.AccessToken());
    SetIsFacebookShared(config.IsFacebookShared());
    SetIsTwitterShared(config.IsTwitterShared());
    // Comes last so that the saved file includes all the preferences set above.
    PlayerPrefs::Save();
}

// Clears the token in both places: WriteSavesData copies the controller's token to the store, so a
// token left there would come back at the next write. The nickname is kept.
void SavesController::LogOut(GameController& gameController) const {
    SetAccessToken("");
    SetAuthProviderId(std::nullopt);
    SetAuthProviderIds({});
    SetFullName("");
    SetProfilePicture(nullptr);
    gameController.SetAccessToken("");
}

}  // namespace Vornak::Global
