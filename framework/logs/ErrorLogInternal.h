#pragma once
// The error log's sender (spool "Errors"): one request per report, with
// "appName", "errorDescription" and "additionalInfo". While it lives it
// reports every error and exception of the engine's main-thread log.

#include "base/Event.h"
#include "framework/logs/ErrorLogInfo.h"
#include "framework/logs/SimpleLogSender.h"

#include <string>

namespace engine {
class LogService;
}

namespace Quellix {

class ErrorLogInternal : public SimpleLogSender<ErrorLogInfo> {
public:
    ErrorLogInternal(engine::Ref<Quellix::Service> service, bool sendReports);
    ~ErrorLogInternal() override;

    // Cleans both texts of the held secrets, then sends them.
    void LogError(const std::string& description, const std::string& additionInfo);

protected:
    void UpdateServiceQuery(const ErrorLogInfo& entry) override;

private:
    engine::LogService* log_ = nullptr;
    base::EventToken logToken_;
};

}  // namespace Quellix
