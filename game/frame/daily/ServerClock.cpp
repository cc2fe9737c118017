/*
 * Answers clock questions from a replaceable source, falling back to the framework's server time
 * when none is set. The source is looked up anew on every call, so SetSource takes effect with the
 * next reading. Date conversions bypass the source and go to ServerTimeHelper in either case.
 */
#include "game/frame/daily/ServerClock.h"

#include "framework/servertime/ServerTimeHelper.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>

namespace Vornak {
namespace {

struct ClockState {
    // Not owned: the source must stay alive until another one, or null, is set.
    const ServerClock::Source* source = nullptr;
};

ClockState& State() {
    return Global::EngineScoped<ClockState>::GetOrMake([] { return std::make_unique<ClockState>(); });
}

}  // namespace

bool ServerClock::IsServerTimeAvailable() {
    const ServerClock::Source* source = State().source;
    return source != nullptr ? source->IsServerTimeAvailable() : ServerTimeHelper::IsServerTimeAvailable();
}

base::DateTime ServerClock::ServerTimeNow() {
    const ServerClock::Source* source = State().source;
    return source != nullptr ? source->ServerTimeNow() : ServerTimeHelper::ServerTimeNow();
}

std::int64_t ServerClock::ConvertToEpochSeconds(base::DateTime date) {
    return ServerTimeHelper::ConvertToEpochSeconds(date);
}

base::DateTime ServerClock::ConvertEpochSecondsToSystemDateTime(std::int64_t epochSeconds) {
    return ServerTimeHelper::ConvertEpochSecondsToSystemDateTime(epochSeconds);
}

void ServerClock::SetSource(const Source* source) { State().source = source; }

}  // namespace Vornak
