/*
 * Keeps the count of completed rewarded videos in memory in front of the preference store: the
 * first read loads it, and each completion raises it, writes it back and flushes.
 */
#include "game/frame/analytics/RVMilestoneLoggingHandler.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>

namespace Vornak {
namespace {

struct WatchedCount {
    std::int32_t value = -1;  // not read yet
};

WatchedCount& Count() {
    return Global::EngineScoped<WatchedCount>::GetOrMake([] { return std::make_unique<WatchedCount>(); });
}

}  // namespace

const std::set<std::int32_t>& RVMilestoneLoggingHandler::RVMilestones() {
    static const std::set<std::int32_t> milestones{1, 3};
    return milestones;
}

std::int32_t RVMilestoneLoggingHandler::RVWatchedCount() {
    WatchedCount& count = Count();
    // A missing key reads as 0, so the first completion stores 1.
    if (count.value == -1) count.value = engine::PlayerPrefs::GetInt(kRVCountKey, 0);
    return count.value;
}

// Changes only the copy in memory; HandleRVCompleted does the storing.
void RVMilestoneLoggingHandler::SetRVWatchedCount(std::int32_t count) { Count().value = count; }

void RVMilestoneLoggingHandler::HandleRVCompleted() {
    const std::int32_t count = RVWatchedCount() + 1;
    SetRVWatchedCount(count);
    // A milestone (RVMilestones().contains(count)) sends nothing yet.
    engine::PlayerPrefs::SetInt(kRVCountKey, count);
    engine::PlayerPrefs::Save();
}

}  // namespace Vornak
