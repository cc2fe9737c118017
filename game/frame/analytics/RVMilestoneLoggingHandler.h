#pragma once
// Counts the rewarded videos watched, across runs (the preference
// "PW.RV_COUNT_KEY", read once per run). Reaching a milestone does nothing
// yet: the hub's milestone event exists but is not sent.

#include <cstdint>
#include <set>
#include <string_view>

namespace Vornak {

class RVMilestoneLoggingHandler {
public:
    static constexpr std::string_view kRVCountKey = "PW.RV_COUNT_KEY";
    static const std::set<std::int32_t>& RVMilestones();

    // The stored count, read on first use in this run.
    static std::int32_t RVWatchedCount();
    static void SetRVWatchedCount(std::int32_t count);
    // One more paid rewarded video: counted, stored and flushed at once.
    static void HandleRVCompleted();
};

}  // namespace Vornak
