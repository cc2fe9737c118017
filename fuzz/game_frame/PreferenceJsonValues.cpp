// The JSON values the preference front reads from the store (ad impressions,
// linked providers, the daily-login record, the epoch seconds text): any
// stored text reads as a value or as none, never as a crash.

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "game/frame/global/SavesController.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornak-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::EngineSettings settings;
        settings.application.persistentDataPath = pattern;
        settings.application.temporaryCachePath = std::filesystem::path(pattern) / "cache";
        settings.logToConsole = false;
        return std::make_unique<engine::Engine>(std::move(settings));
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(TheEngine());
    using Vornak::Global::SavesController;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string_view key : {SavesController::kAdImpressionDataKey, SavesController::kAuthProviderIdsKey,
                                       SavesController::kDailyLoginTrackerKey,
                                       SavesController::kLastLoginDateEpochSecondsKey,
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
