#pragma once
// The server's clock as the daily resets read it: whether the server time
// has been fetched, and the time now by it. The framework's server time
// (ServerTimeHelper) is the source unless another is given here
// (SetSource: a clock set by hand). Kept per engine. Main thread.

#include "base/DateTime.h"

#include <cstdint>

namespace Vornak {

class ServerClock {
public:
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool IsServerTimeAvailable() const = 0;
        virtual base::DateTime ServerTimeNow() const = 0;
    };

    ServerClock() = delete;

    static bool IsServerTimeAvailable();
    // Callers ask IsServerTimeAvailable first.
    static base::DateTime ServerTimeNow();
    // Whole seconds from 1970-01-01 of the date's clock value, its kind not converted.
    static std::int64_t ConvertToEpochSeconds(base::DateTime date);
    // 1970-01-01 00:00 UTC plus the seconds.
    static base::DateTime ConvertEpochSecondsToSystemDateTime(std::int64_t epochSeconds);

    // None: the framework's server time again.
    static void SetSource(const Source* source);
};

}  // namespace Vornak
