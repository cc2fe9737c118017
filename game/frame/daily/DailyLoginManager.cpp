/*
 * Decides once per local day whether the login reward is due, and records the claim in the same
 * call. Initialize takes the configured time, parses it and then registers the component; later
 * configuration updates replace the text and the parsed value together. IsRewardAvailable works
 * from the parsed value alone.
 */
#include "game/frame/daily/DailyLoginManager.h"

#include "base/DateTime.h"
#include "framework/config/AppConfig.h"
#include "game/frame/daily/SharedDailyLoginTime.h"
#include "game/frame/global/RegisteredManager.h"
#include "game/frame/global/SavesController.h"

namespace Vornak {
namespace {

using Global::SavesController;
using Quellix::Observing::ConfigUpdatedEvent;
using Quellix::Observing::GlobalObserver;
using Registered = Global::RegisteredManager<DailyLoginManagerComponent>;

}  // namespace

engine::Routine DailyLoginManagerComponent::Initialize() {
    if (std::optional<std::string> configured = SharedDailyLoginTime::FromLocalConfig()) {
        _dailyLoginStartTime = std::move(*configured);
    }
    _dailyLoginDateTime = ParseTimeOfDay(_dailyLoginStartTime);
    DailyLoginManager::SetManager(this);
    co_return;
}

std::optional<base::TimeSpan> DailyLoginManagerComponent::ParseTimeOfDay(std::string_view text) {
    // "18:00" fails the first format and matches the second, giving 18 hours; text that fits
    // neither gives none.
    for (const std::string_view format : {"H:mm:ss", "H:mm"}) {
        base::DateTime parsed;
        if (base::DateTime::TryParseExact(text, format, parsed)) return parsed.TimeOfDay();
    }
    return std::nullopt;
}

void DailyLoginManagerComponent::OnEnable() {
    configObserver_.emplace([this](const ConfigUpdatedEvent& event) { OnConfigUpdated(event); });
    GlobalObserver::AddObserver<ConfigUpdatedEvent>(*configObserver_);
}

void DailyLoginManagerComponent::OnDisable() {
    if (configObserver_) GlobalObserver::RemoveObserver<ConfigUpdatedEvent>(*configObserver_);
    configObserver_.reset();
}

void DailyLoginManagerComponent::OnConfigUpdated(const ConfigUpdatedEvent& event) {
    if (!event.Config) return;
    std::optional<std::string> time = SharedDailyLoginTime::FromUpdatedConfig(*event.Config);
    if (!time) return;
    _dailyLoginStartTime = std::move(*time);
    // A new time that does not parse replaces the earlier one with none, so the reward stays
    // unavailable until a later update parses.
    _dailyLoginDateTime = ParseTimeOfDay(_dailyLoginStartTime);
}

bool DailyLoginManagerComponent::IsRewardAvailable() {
    if (!_dailyLoginDateTime) return false;
    // One reading serves both the comparison and the saved date, so the two cannot fall on
    // different days.
    const base::DateTime utcNow = base::DateTime::UtcNow();
    const base::DateTime now = utcNow.ToLocalTime();
    const bool pastTheTime = now.TimeOfDay() > *_dailyLoginDateTime;
    bool available = pastTheTime;
    if (const std::optional<base::DateTime> last = SavesController::DailyLoginDate()) {
        // After a claim on the 1st at 20:00 with a daily time of 18:00, the 2nd at 17:59 fails on
        // the time and 18:01 passes both tests. Exactly 18:00:00 is still too early.
        available = now.Date() > last->ToLocalTime().Date() && pastTheTime;
    }
    if (!available) return false;
    // Asking is claiming: a second call on the same local day returns false.
    SavesController::SetDailyLoginDate(utcNow);
    return true;
}

void DailyLoginManager::SetManager(DailyLoginManagerComponent* manager) { Registered::Set(manager); }
DailyLoginManagerComponent* DailyLoginManager::Manager() { return Registered::Get(); }

}  // namespace Vornak
