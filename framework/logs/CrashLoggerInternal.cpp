/*
 * Puts a crash record into text and hands it to the shared sender as a query item. What is the
 * same for all records is set once in the constructor, and UpdateServiceQuery replaces the
 * record's own text for each entry.
 */
#include "framework/logs/CrashLoggerInternal.h"

#include "base/DateTime.h"
#include "base/Format.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/security/SecretTexts.h"

namespace Quellix::CrashLogger {

std::string CrashInfo::ToString() const {
    // A date out of the calendar's range reads as its ticks.
    std::string date;
    try {
        date = base::DateTime(Date).ToString("dd/MM/yyyy hh:mm:ss tt");
    } catch (const std::exception&) {
        date = std::to_string(Date);
    }
    return base::Format(
        "date = {0}\nbuildVersion = {1}\nversionCode = {2}\nmodel = {3}\nsystem = {4}\nsystemVersion = {5}\n"
        "timeSpent = {6}\nudid = {7}\nreason = {8}\nstrackTrace = {9}",
        date, BuildVersion, VersionCode, DeviceModel, SystemName, SystemVersion, TimeSinceSessionStart, DeviceID,
        ErrorDescription, StackTrace);
}

CrashLoggerInternal::CrashLoggerInternal(engine::Ref<Quellix::Service> service, bool sendReports,
                                         std::vector<std::string> suppressedLogMessages)
    : SimpleLogSender(std::move(service), sendReports, "CrashLog", "Crashes"),
      _SuppressedLogMessages(std::move(suppressedLogMessages)) {
    static_cast<void>(_HasDied);
    if (const engine::Ref<Quellix::Service> target = Service())
        target->SetQueryItem("appName", ApplicationInfo::AppName());
    // Comes last because records already in the folder may go out now and need "appName" set. The
    // base constructor could not do it, as a virtual call there would not reach this class's
    // UpdateServiceQuery.
    Start();
}

void CrashLoggerInternal::UpdateServiceQuery(const CrashInfo& entry) {
    // The whole text is redacted at once, so the description and stack trace are covered too.
    Service()->SetQueryItem("crashLog", SecretTexts::Redact(entry.ToString()));
}

}  // namespace Quellix::CrashLogger
