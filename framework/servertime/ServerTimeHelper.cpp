/*
 * Converts dates to and from epoch counts by plain tick subtraction, and builds ServerTimeNow and
 * the day's midnight on those conversions. It keeps no state; the release-build time comes from
 * ServerTimeFeature.
 */
#include "framework/servertime/ServerTimeHelper.h"

#include "framework/app/ApplicationInfo.h"
#include "framework/servertime/ServerTimeFeature.h"

std::int64_t ServerTimeHelper::ConvertToEpochTicks(base::DateTime date) {
    return date.Ticks() - base::DateTime::UnixEpochTicks;
}

std::int64_t ServerTimeHelper::ConvertToEpochSeconds(base::DateTime date) {
    // Integer division drops the fraction: 15,000,000 ticks give 1 second.
    return ConvertToEpochTicks(date) / TicksPerSecond;
}

std::int64_t ServerTimeHelper::EpochTicks() { return ConvertToEpochTicks(base::DateTime::Now()); }

std::int64_t ServerTimeHelper::EpochTicksInSeconds() { return EpochTicks() / TicksPerSecond; }

base::DateTime ServerTimeHelper::ConvertEpochSecondsToSystemDateTime(std::int64_t epochSeconds) {
    return base::DateTime::UnixEpoch().AddSeconds(static_cast<double>(epochSeconds));
}

bool ServerTimeHelper::IsServerTimeAvailable() { return Quellix::ServerTime::ServerTimeFeature::HasFetchedTimestamp(); }

base::DateTime ServerTimeHelper::ServerTimeNow() {
    if (Quellix::BuildInfo::IsDebugBuild()) return ConvertEpochSecondsToSystemDateTime(EpochTicks() / TicksPerSecond);
    return ConvertEpochSecondsToSystemDateTime(Quellix::ServerTime::ServerTimeFeature::CurrentTime());
}

std::int64_t ServerTimeHelper::ServerTimeTodayMidnightTicksInSecond() {
    // A time of 90,000 s is 01:00 on 2 January 1970; its date part converts back to 86,400.
    return ConvertToEpochSeconds(ServerTimeNow().Date());
}
