/*
 * Checks the saved settings from both sides: values go in through SavesController and are looked
 * up as raw preferences, or raw preferences are planted and read back through it. This pins the
 * key names and stored forms along with the defaults and the handling of unreadable text. The
 * access token takes another path, into the protected store, and the last test shows that setters
 * alone do not reach the preference file.
 */
#include "game/frame/global/SavesController.h"

#include "base/Base64.h"
#include "base/DateTime.h"
#include "engine/math/Rect.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ProtectedStore.h"
#include "engine/render/Texture2D.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Vornak::Global::testing {
namespace {

using engine::PlayerPrefs;
using Provider = SavesController::AuthenticationProvider;

// Reads in binary so that the bytes are searched as they are on disk. A file that cannot be opened
// gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SavesControllerTest : public ::testing::Test {
protected:
    void SetUp() override { h.Launch(); }
    // Asked from the engine at each call, so it is valid only after SetUp has launched it.
    std::filesystem::path PrefsFile() { return h.engine().prefs().file(); }
    engine::testing::HeadlessEngine h;
};

TEST_F(SavesControllerTest, AFreshInstallationReadsTheDefaults) {
    EXPECT_TRUE(SavesController::IsSoundOn());
    EXPECT_TRUE(SavesController::IsFirstSession());
    EXPECT_FALSE(SavesController::IsAdsFree());
    EXPECT_FALSE(SavesController::DidLogFirstAppLaunch());
    EXPECT_EQ(SavesController::SessionsToLeaveFeedbackLeft(), 3);
    EXPECT_EQ(SavesController::AbilityUsesLeftToDisableTutorial(), 10);
    EXPECT_EQ(SavesController::CurrentSkinID(), Common::Config::SkinID(5));
    EXPECT_TRUE(SavesController::AuthProviderIds().empty());
    // A missing login time reads as 0, while the missing values below read as absent, so a caller
    // cannot tell a stored 0 from no login time.
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), 0);
    EXPECT_FALSE(SavesController::AuthProviderId().has_value());
    EXPECT_FALSE(SavesController::ProfilePicture().has_value());
    EXPECT_FALSE(SavesController::DailyLoginDate().has_value());
    EXPECT_FALSE(SavesController::AdImpressions().has_value());
    EXPECT_EQ(SavesController::AccessToken(), "");
    // A missing key is normal and stays silent; only a value that is present but unreadable gives
    // a warning.
    EXPECT_TRUE(h.LoggedMessages(engine::LogType::Warning).empty());
}

TEST_F(SavesControllerTest, FlagsReadAnyNonZeroAsTrueAndNegativeCountsAreStoredAsZero) {
    struct Case {
        int stored;
        bool read;
    };
    // The flags are stored as integers and tested against zero, so 2 and -1 read as true just as 1
    // does.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{-1, true}}) {
        PlayerPrefs::SetInt("IsSoundOn", c.stored);
        PlayerPrefs::SetInt("IsAdsFree", c.stored);
        EXPECT_EQ(SavesController::IsSoundOn(), c.read) << c.stored;
        EXPECT_EQ(SavesController::IsAdsFree(), c.read) << c.stored;
    }
    SavesController::SetIsFirstSession(false);
    // The fallback of 7 would come back if the key were missing, so a 0 proves that the setter
    // stored it. The fallback of 99 below serves the same end.
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstSession", 7), 0);
    SavesController::SetIsTwitterShared(true);
    EXPECT_EQ(PlayerPrefs::GetInt("IsTwitterShared"), 1);

    SavesController::SetAbilityUsesLeftToDisableTutorial(-4);
    EXPECT_EQ(PlayerPrefs::GetInt("AbilityUsesLeftToDisableTutorial", 99), 0);
    SavesController::SetSessionsWithoutWatchingVideo(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionsWithoutWatchingVideo", 99), 0);
    SavesController::SetRateAttempts(-2);  // not clamped
    EXPECT_EQ(PlayerPrefs::GetInt("Rate_Attempts"), -2);
}

TEST_F(SavesControllerTest, ProvidersAreReadByNameAndTheListAsNumbers) {
    struct Case {
        const char* stored;
        std::optional<Provider> read;
    };
    // A single provider is matched by its name, and a name outside the known ones, like an empty
    // text, reads as absent.
    for (const Case c : {Case{"Google", Provider::Google}, Case{"Facebook", Provider::Facebook},
                         Case{"Twitter", std::nullopt}, Case{"", std::nullopt}}) {
        PlayerPrefs::SetString("AuthProviderId", c.stored);
        EXPECT_EQ(SavesController::AuthProviderId(), c.read) << c.stored;
    }
    SavesController::SetAuthProviderId(Provider::Facebook);
    EXPECT_EQ(PlayerPrefs::GetString("AuthProviderId"), "Facebook");
    SavesController::SetAuthProviderIds({Provider::Facebook, Provider::Google});
    // The list is stored as the enumerators' numbers in the order given: Facebook is 1 and Google
    // is 0. Renumbering the enumeration would therefore change the meaning of lists already saved,
    // while the single provider depends on the names.
    EXPECT_EQ(PlayerPrefs::GetString("AuthProviderIds"), "[1,0]");
    EXPECT_EQ(SavesController::AuthProviderIds(), (std::vector<Provider>{Provider::Facebook, Provider::Google}));
}

TEST_F(SavesControllerTest, DaysOfPlayingKeepsTheCountAndTheTrackerHasItsOwnKey) {
    struct Tracker {
        int days = 0;
    };
    SavesController::SetDaysOfPlaying(4);
    SavesController::SetDailyLoginTracker(std::optional<AdImpressionData>(AdImpressionData{7, 0, 0}));
    // The tracker was written after the count, so under a shared key it would have replaced the 4.
    EXPECT_EQ(SavesController::DaysOfPlaying(), 4);
    EXPECT_EQ(SavesController::DailyLoginTracker<AdImpressionData>()->TotalRVImpressions, 7);
    // An older installation kept the record's text under "DaysOfPlaying": it is still read, as the count reads 0.
    PlayerPrefs::DeleteKey("DailyLoginTracker");
    // The tracker's own key has just been deleted, which makes the read fall back to the text
    // under the older key.
    PlayerPrefs::SetString("DaysOfPlaying", R"({"TotalRVImpressions":3})");
    EXPECT_EQ(SavesController::DailyLoginTracker<AdImpressionData>()->TotalRVImpressions, 3);
    // The key holds text now, and reading it as a number gives 0 and not an error.
    EXPECT_EQ(SavesController::DaysOfPlaying(), 0);
}

// Each pass plants one bad value and reads all four settings. The other three keys are absent and
// silent, so the single warning must come from the planted one.
TEST_F(SavesControllerTest, UnreadableValuesReadAsAbsentWithAWarning) {
    struct Case {
        const char* key;
        const char* stored;
    };
    // The bad values fail in different ways: broken JSON, valid JSON of the wrong kind, a number
    // with a trailing letter, an empty text and a date out of range. "12x" is refused as a whole
    // and not read as 12.
    for (const Case c : {Case{"AdImpressionDataKey", "{not json"}, Case{"AdImpressionDataKey", "[1,2]"},
                         Case{"AuthProviderIds", "oops"}, Case{"LastLoginDateEpochSeconds", "12x"},
                         Case{"LastLoginDateEpochSeconds", ""}, Case{"DailyLogniDateKey", "31/31/2020 99:00:00"}}) {
        h.ClearLog();
        PlayerPrefs::SetString(c.key, c.stored);
        EXPECT_FALSE(SavesController::AdImpressions().has_value()) << c.stored;
        EXPECT_TRUE(SavesController::AuthProviderIds().empty()) << c.stored;
        EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), 0) << c.stored;
        EXPECT_FALSE(SavesController::DailyLoginDate().has_value()) << c.stored;
        // The key is wrapped in a string_view so that the text is compared and not the pointer.
        if (std::string_view(c.key) != "DailyLogniDateKey") {
            EXPECT_EQ(h.LoggedMessages(engine::LogType::Warning).size(), 1u) << c.stored;
        }
        // Removed so that the next pass again has just one bad value.
        PlayerPrefs::DeleteKey(c.key);
    }
    // The value is negative and far outside 32 bits, so it shows that the whole 64-bit range of
    // sign and size survives the stored text.
    SavesController::SetLastLoginDateEpochSeconds(-1700000000123);
    EXPECT_EQ(SavesController::LastLoginDateEpochSeconds(), -1700000000123);
}

TEST_F(SavesControllerTest, ImpressionsAddUpFromAFreshRecordAndDatesKeepTheInvariantForm) {
    // There is no record yet, so the first addition starts one from zeros: 1 + 1 gives 2, and the
    // interstitial count, never added to, stays at 0.
    SavesController::AddTotalRVImpressions(1);
    SavesController::AddTotalRVImpressions(1);
    SavesController::AddTotalBannerImpressions(3);
    const AdImpressionData data = *SavesController::AdImpressions();
    EXPECT_EQ(data.TotalRVImpressions, 2);
    EXPECT_EQ(data.TotalInterstitialImpressions, 0);
    EXPECT_EQ(data.TotalBannerImpressions, 3);

    const base::DateTime date(2026, 12, 20, 13, 52, 36);
    SavesController::SetDailyLoginDate(date);
    // Month first and a 24-hour clock. The key has to keep its spelling, or dates already stored
    // under it would no longer be found.
    EXPECT_EQ(PlayerPrefs::GetString("DailyLogniDateKey"), "12/20/2026 13:52:36");
    EXPECT_EQ(SavesController::DailyLoginDate(), date);
    // An empty date changes nothing, in contrast to a null picture, which deletes its key.
    SavesController::SetDailyLoginDate(std::nullopt);
    EXPECT_EQ(SavesController::DailyLoginDate(), date);
}

TEST_F(SavesControllerTest, APictureRoundTripsAsPngAndBadBytesReadAsNone) {
    engine::Texture2D texture(3, 2);
    // One marked pixel off the corner, compared exactly after the round trip; this works because
    // PNG is lossless.
    texture.SetPixel(1, 1, engine::Color32(200, 10, 20, 255));
    const auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 3, 2));
    SavesController::SetProfilePicture(sprite.get());
    const std::optional<ProfilePictureImage> read = SavesController::ProfilePicture();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->texture->width(), 3);
    EXPECT_EQ(read->texture->GetPixel(1, 1), engine::Color32(200, 10, 20, 255));
    EXPECT_EQ(read->sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(read->sprite->normalizedPivot(), engine::Vector2(0.5f, 0.5f));

    // The two texts fail at different stages: the first is valid Base64 around bytes that are no
    // image, the second is not Base64 at all. Both must end in one error with the same prefix.
    for (const std::string& bad : {base::Base64::Encode(std::string_view("not a picture")), std::string("%%%")}) {
        h.ClearLog();
        PlayerPrefs::SetString("ProfilePicture", bad);
        EXPECT_FALSE(SavesController::ProfilePicture().has_value());
        const auto errors = h.LoggedMessages(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // details after it open.
        EXPECT_EQ(errors[0].rfind("An error occurred while decoding profile picture. Details: ", 0), 0u) << errors[0];
    }
    SavesController::SetProfilePicture(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("ProfilePicture"));
}

TEST_F(SavesControllerTest, TheAccessTokenLivesInTheProtectedStoreOnly) {
    SavesController::SetAccessToken("secret-token");
    SavesController::SetNickname("nick");
    // The save comes first so that the file search below sees what was written, with the nickname
    // as an ordinary preference beside the token.
    PlayerPrefs::Save();
    EXPECT_EQ(SavesController::AccessToken(), "secret-token");
    EXPECT_EQ(h.engine().protectedStore().Get("AccessToken"), "secret-token");
    EXPECT_FALSE(PlayerPrefs::HasKey("AccessToken"));
    EXPECT_EQ(FileText(PrefsFile()).find("secret-token"), std::string::npos);
    // The token must stay out of log messages as well, whatever their type.
    for (const engine::LogEntry& entry : h.logged()) EXPECT_EQ(entry.message.find("secret-token"), std::string::npos);
}

TEST_F(SavesControllerTest, SettersLeaveTheFileAsItWasUntilASave) {
    SavesController::SetGameCount(12);
    // Either state is accepted before the save: no file yet, or a file without the key. The
    // existence test comes first so that only an existing file is read.
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()) && FileText(PrefsFile()).find("GameCount") != std::string::npos);
    PlayerPrefs::Save();
    EXPECT_NE(FileText(PrefsFile()).find("GameCount"), std::string::npos);
}

}  // namespace
}  // namespace Vornak::Global::testing
