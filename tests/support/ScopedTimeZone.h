#pragma once
// The process's time zone set through TZ for a scope (POSIX rule texts need
// no zone database: "CET-1" is one hour east of UTC all year), and put back
// after. The browser build cannot set it: tests that use it skip there.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine::testing {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace engine::testing
