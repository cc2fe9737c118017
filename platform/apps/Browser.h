#pragma once
// Opening addresses in the system browser or the store: the desktop build
// records them (and logs "Opened: <address>") instead. Only http, https and
// market addresses are opened; any other is refused with a warning.

#include "engine/log/LogService.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Browser {
public:
    explicit Browser(engine::LogService& log) : log_(log) {}

    bool Open(std::string_view address);
    // The store page of the application `packageId`: "market://details?id=<packageId>".
    bool OpenStorePage(std::string_view packageId);

    const std::vector<std::string>& opened() const { return opened_; }

private:
    engine::LogService& log_;
    std::vector<std::string> opened_;
};

}  // namespace platform
