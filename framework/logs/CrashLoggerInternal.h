#pragma once
// The crash log's sender (spool "Crashes"): each record found in its folder
// goes out as one request with "appName" and "crashLog" (the record's text,
// cleaned of the held secrets).

#include "framework/logs/CrashInfo.h"
#include "framework/logs/SimpleLogSender.h"

#include <string>
#include <vector>

namespace Quellix::CrashLogger {

class CrashLoggerInternal : public SimpleLogSender<CrashInfo> {
public:
    CrashLoggerInternal(engine::Ref<Quellix::Service> service, bool sendReports,
                        std::vector<std::string> suppressedLogMessages);

    // Kept from the configuration; nothing consults them.
    const std::vector<std::string>& SuppressedLogMessages() const { return _SuppressedLogMessages; }

protected:
    void UpdateServiceQuery(const CrashInfo& entry) override;

private:
    std::vector<std::string> _SuppressedLogMessages;
    bool _HasDied = false;
};

}  // namespace Quellix::CrashLogger
