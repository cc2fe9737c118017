// The JSON values the preference front reads from the store (ad impressions,
// linked providers, the daily-login record, the epoch seconds text): any
// stored text reads as a value or as none, never as a crash.

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/support/FuzzEngine.h"
#include "game/frame/global/SavesController.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(fuzzing::TheEngine());
    using Vornak::Global::SavesController;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string_view key :
         {SavesController::kAdImpressionDataKey, SavesController::kAuthProviderIdsKey,
          SavesController::kDailyLoginTrackerKey, SavesController::kLastLoginDateEpochSecondsKey,
          SavesController::kDailyLoginDateKey}) {
        engine::PlayerPrefs::SetString(key, text);
    }
    static_cast<void>(SavesController::AdImpressions());
    static_cast<void>(SavesController::AuthProviderIds());
    static_cast<void>(SavesController::DailyLoginTracker<Vornak::Global::AdImpressionData>());
    static_cast<void>(SavesController::LastLoginDateEpochSeconds());
    static_cast<void>(SavesController::DailyLoginDate());
    SavesController::AddTotalBannerImpressions(1);
    return 0;
}
