#pragma once
// The typed front of the engine's preference store: every small persistent
// setting and counter of the game under its fixed key (the keys and
// defaults are stored data, misspellings included). Flags read any non-zero
// integer as true and are written as 1 or 0. Setters never write the file:
// WriteSavesData does, and the engine does at quit. The access token lives
// in the engine's protected store only. Main thread.
//
// "DaysOfPlaying" holds the day count; the daily-login record, which once
// shared that key, has its own ("DailyLoginTracker") and is read from
// "DaysOfPlaying" only when that still holds an old record's text.

#include "engine/json/JsonConvert.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/frame/global/AuthenticationProvider.h"
#include "protocol/config/SkinID.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class DateTime;
}

namespace Vornak::Global {

class GameController;

// Ad impression totals.
struct AdImpressionData {
    std::int32_t TotalRVImpressions = 0;
    std::int32_t TotalInterstitialImpressions = 0;
    std::int32_t TotalBannerImpressions = 0;
};
VORNAK_FIELDS(AdImpressionData, TotalRVImpressions, TotalInterstitialImpressions, TotalBannerImpressions)

// A decoded profile picture: the texture and the sprite over all of it.
struct ProfilePictureImage {
    std::unique_ptr<engine::Texture2D> texture;
    std::unique_ptr<engine::Sprite> sprite;
};

// Flags: name, key, default.
#define VORNAK_SAVES_FLAGS(X)                                              \
    X(IsFirstSession, "IsFirstSession", true)                              \
    X(IsFacebookShared, "IsFacebookShared", false)                         \
    X(IsTwitterShared, "IsTwitterShared", false)                           \
    X(IsSoundOn, "IsSoundOn", true)                                        \
    X(AreAbilityButtonsOnTheRight, "AreAbilityButtonsOnTheRight", false)   \
    X(IsLowGraphicsSet, "IsLowGraphicsSet", false)                         \
    X(IsFeedbackLaterButtonClicked, "IsFeedbackLaterButtonClicked", false) \
    X(DidLogFirstAppLaunch, "DidLogFirstAppLaunch", false)                 \
    X(DidSetSaveFileHash, "DidSetSaveFileHashKey", false)                  \
    X(ResetOnNextLaunch, "ResetOnNextLaunch", false)
// Integers: name, key, default, whether negative values are written as 0.
#define VORNAK_SAVES_INTEGERS(X)                                                      \
    X(AbilityUsesLeftToDisableTutorial, "AbilityUsesLeftToDisableTutorial", 10, true) \
    X(SessionsToLeaveFeedbackLeft, "SessionsToLeaveFeedbackLeft", 3, false)           \
    X(SessionCount, "SessionCount", 0, false)                                         \
    X(GameCount, "GameCount", 0, false)                                               \
    X(DaysOfPlaying, "DaysOfPlaying", 0, false)                                       \
    X(RateAttempts, "Rate_Attempts", 0, false)                                        \
    X(FudBalance, "FudBalanceKey", 0, false)
// Texts: name, key.
// (The save file's hash is kept beside the text about to replace it until
// that write is done: see SaveFileHashVerificationHelper.)
#define VORNAK_SAVES_TEXTS(X)          \
    X(Nickname, "Nickname")            \
    X(FullName, "FullName")            \
    X(SaveFileHash, "SaveFileHashKey") \
    X(PendingSaveFileHash, "SaveFilePendingHashKey")

class SavesController {
public:
    static constexpr std::string_view kVersionKey = "Version";
    static constexpr std::string_view kCurrentSkinIDKey = "CurrentSkinIDKey";
    static constexpr std::string_view kSessionsWithoutWatchingVideoKey = "SessionsWithoutWatchingVideo";
    static constexpr std::string_view kAccessTokenKey = "AccessToken";
    static constexpr std::string_view kAuthProviderIdKey = "AuthProviderId";
    static constexpr std::string_view kAuthProviderIdsKey = "AuthProviderIds";
    static constexpr std::string_view kProfilePictureKey = "ProfilePicture";
    static constexpr std::string_view kIsAdsFreeKey = "IsAdsFree";
    static constexpr std::string_view kDailyLoginTrackerKey = "DailyLoginTracker";
    static constexpr std::string_view kDaysOfPlayingKey = "DaysOfPlaying";
    static constexpr std::string_view kDailyLoginDateKey = "DailyLogniDateKey";
    static constexpr std::string_view kAnalyticsPersistenceKey = "AnalyticsPersistenceFileKey";
    static constexpr std::string_view kAdImpressionDataKey = "AdImpressionDataKey";
    static constexpr std::string_view kLastLoginDateEpochSecondsKey = "LastLoginDateEpochSeconds";
    static constexpr std::string_view kTotalFudSpentKey = "TotalFudSpent";
    static constexpr std::string_view kSoftCurrencyPurchaseCountKey = "SoftCurrencyPurchaseCount";

    using AuthenticationProvider = Nested::HttpController::AuthenticationProvider;
    using SkinID = Common::Config::SkinID;

#define VORNAK_SAVES_FLAG_DECLARATION(Name, Key, Default) \
    static bool Name();                                   \
    static void Set##Name(bool value);
    VORNAK_SAVES_FLAGS(VORNAK_SAVES_FLAG_DECLARATION)
#undef VORNAK_SAVES_FLAG_DECLARATION
#define VORNAK_SAVES_INTEGER_DECLARATION(Name, Key, Default, NotNegative) \
    static std::int32_t Name();                                           \
    static void Set##Name(std::int32_t value);
    VORNAK_SAVES_INTEGERS(VORNAK_SAVES_INTEGER_DECLARATION)
#undef VORNAK_SAVES_INTEGER_DECLARATION
#define VORNAK_SAVES_TEXT_DECLARATION(Name, Key) \
    static std::string Name();                   \
    static void Set##Name(std::string_view value);
    VORNAK_SAVES_TEXTS(VORNAK_SAVES_TEXT_DECLARATION)
#undef VORNAK_SAVES_TEXT_DECLARATION

    static void SetVersion(std::string_view version);
    static void SetSessionsWithoutWatchingVideo(std::int32_t value);
    static SkinID CurrentSkinID();
    static void SetCurrentSkinID(SkinID skinID);
    static bool IsAdsFree();
    static std::int32_t TotalFudSpent();
    static std::int32_t SoftCurrencyPurchaseCount();

    static std::string AccessToken();
    static void SetAccessToken(std::string_view token);

    static std::optional<AuthenticationProvider> AuthProviderId();
    static void SetAuthProviderId(std::optional<AuthenticationProvider> provider);
    static std::vector<AuthenticationProvider> AuthProviderIds();
    static void SetAuthProviderIds(const std::vector<AuthenticationProvider>& providers);

    // None when absent, or when the bytes are no picture (logged).
    static std::optional<ProfilePictureImage> ProfilePicture();
    // None deletes the key.
    static void SetProfilePicture(const engine::Sprite* sprite);

    // Records of the analytics layer, by their own types.
    template <class T>
    static std::optional<T> DailyLoginTracker() {
        std::string text = engine::PlayerPrefs::GetString(kDailyLoginTrackerKey);
        if (text.empty()) text = engine::PlayerPrefs::GetString(kDaysOfPlayingKey);
        return FromJson<T>(kDailyLoginTrackerKey, text);
    }
    template <class T>
    static void SetDailyLoginTracker(const std::optional<T>& tracker) {
        SetJson(kDailyLoginTrackerKey, tracker);
    }
    template <class T>
    static std::optional<T> AnalyticsPersistence() {
        return FromJson<T>(kAnalyticsPersistenceKey, engine::PlayerPrefs::GetString(kAnalyticsPersistenceKey));
    }
    template <class T>
    static void SetAnalyticsPersistence(const std::optional<T>& record) {
        SetJson(kAnalyticsPersistenceKey, record);
    }
    static std::optional<AdImpressionData> AdImpressions();
    static void SetAdImpressions(const std::optional<AdImpressionData>& data);
    static void AddTotalRVImpressions(std::int32_t n);
    static void AddTotalInterstitialImpressions(std::int32_t n);
    static void AddTotalBannerImpressions(std::int32_t n);

    // None when absent or not a date in the invariant "MM/dd/yyyy HH:mm:ss".
    static std::optional<base::DateTime> DailyLoginDate();
    // None changes nothing.
    static void SetDailyLoginDate(const std::optional<base::DateTime>& date);

    // 0 when absent; a text that is no decimal integer reads as 0 with a warning.
    static std::int64_t LastLoginDateEpochSeconds();
    static void SetLastLoginDateEpochSeconds(std::int64_t seconds);

    void LoadSavesData(GameController& gameController) const;
    // Version, nickname, access token and share flags, then the file is written.
    void WriteSavesData(const GameController& gameController) const;
    // Forgets the account (without writing the file).
    void LogOut(GameController& gameController) const;

private:
    // A value that does not parse reads as none, with a warning naming the key.
    template <class T>
    static std::optional<T> FromJson(std::string_view key, const std::string& text) {
        if (text.empty()) return std::nullopt;
        try {
            return engine::json::JsonConvert::DeserializeObject<T>(text);
        } catch (const std::exception& e) {
            WarnUnreadable(key, e.what());
            return std::nullopt;
        }
    }
    template <class T>
    static void SetJson(std::string_view key, const std::optional<T>& record) {
        if (record) {
            engine::PlayerPrefs::SetString(key, engine::json::JsonConvert::SerializeObject(*record));
        } else {
            engine::PlayerPrefs::DeleteKey(key);
        }
    }
    static void WarnUnreadable(std::string_view key, std::string_view reason);
    static void AddImpressions(std::int32_t AdImpressionData::*counter, std::int32_t n);
};

}  // namespace Vornak::Global
