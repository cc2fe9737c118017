#include "game/frame/daily/ServerClock.h"

#include "framework/ambit/DateTimeUtil.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>

namespace Vornak {
namespace {

struct ClockState {
    const ServerClock::Source* source = nullptr;
};

ClockState& State() {
    return Global::EngineScoped<ClockState>::GetOrMake([] { return std::make_unique<ClockState>(); });
}

}  // namespace

bool ServerClock::IsServerTimeAvailable() {
    const ServerClock::Source* source = State().source;
    return source != nullptr && source->IsServerTimeAvailable();
}

base::DateTime ServerClock::ServerTimeNow() {
    const ServerClock::Source* source = State().source;
    return source != nullptr ? source->ServerTimeNow() : ConvertEpochSecondsToSystemDateTime(0);
}

std::int64_t ServerClock::ConvertToEpochSeconds(base::DateTime date) {
    return Quellix::Ambit::DateTimeUtil::ParseToTimestamp64(date);
}

base::DateTime ServerClock::ConvertEpochSecondsToSystemDateTime(std::int64_t epochSeconds) {
    return base::DateTime::UnixEpoch().AddSeconds(static_cast<double>(epochSeconds));
}

void ServerClock::SetSource(const Source* source) { State().source = source; }

}  // namespace Vornak
