/*
 * Gathers errors, both those reported by callers and those the engine logs, and passes them to a
 * sender. ErrorLog::LogError drops repeated descriptions, adds facts about the device and session,
 * and writes a warning; the ErrorLogInternal made by Init then redacts the texts and queues the
 * entry. Before Init and after Shutdown the warning is still written but nothing is queued.
 */
#include "framework/logs/ErrorLog.h"

#include "base/Format.h"
#include "base/NumberFormat.h"
#include "engine/application/Application.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"
#include "engine/system/SystemService.h"
#include "engine/time/Time.h"
#include "framework/ambit/Log.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/device/SystemInfoUtility.h"
#include "framework/logs/ErrorLogInternal.h"
#include "framework/security/SecretTexts.h"

namespace Quellix {
namespace {

constexpr std::string_view kTag = "ErrorLog";

// The report must not fail where the device cannot say its version.
std::string SystemVersionText() {
    try {
        return SystemInfoUtility::SystemVersion();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string ErrorLogInfo::ToString() const {
    return base::Format("[ErrorLogInfo] {0} | {1} | {2}", ID, Description, AdditionalInfo);
}

ErrorLogInternal::ErrorLogInternal(engine::Ref<Quellix::Service> service, bool sendReports)
    : SimpleLogSender(std::move(service), sendReports, "ErrorLog", "Errors") {
    // Remembered so that the destructor can tell this engine from a later one.
    log_ = &engine::Engine::Current().log();
    logToken_ = engine::Application::logMessageReceived().Add(
        [](const std::string& message, const std::string& stackTrace, engine::LogType type) {
            // Other types are passed over, so a logged warning starts no new report.
            if (type == engine::LogType::Error || type == engine::LogType::Exception) {
                // Goes through the static entry, so engine errors are checked for repeats too. The
                // stack trace is part of the description: one message from two places counts as
                // two errors.
                ErrorLog::LogError(message + "\n" + stackTrace);
            }
        });
    Start();
}

ErrorLogInternal::~ErrorLogInternal() {
    // Only the engine it subscribed to may still hold the subscription.
    engine::Engine* const running = engine::Engine::TryCurrent();
    if (running != nullptr && &running->log() == log_) engine::Application::logMessageReceived().Remove(logToken_);
}

void ErrorLogInternal::LogError(const std::string& description, const std::string& additionInfo) {
    ErrorLogInfo entry;
    entry.ID = base::DateTime::UtcNow().Ticks();
    entry.Description = SecretTexts::Redact(description);
    entry.AdditionalInfo = SecretTexts::Redact(additionInfo);
    // Copied out before the move, since the order in which arguments are evaluated is not fixed
    // and entry.ID could be read from a moved-from entry.
    const std::int64_t id = entry.ID;
    LogObject(std::move(entry), id);
}

void ErrorLogInternal::UpdateServiceQuery(const ErrorLogInfo& entry) {
    Service()->SetQueryItem("appName", ApplicationInfo::AppName());
    // Redacted again at sending, as the entry may come from an earlier run that held other
    // secrets.
    Service()->SetQueryItem("errorDescription", SecretTexts::Redact(entry.Description));
    Service()->SetQueryItem("additionalInfo", SecretTexts::Redact(entry.AdditionalInfo));
}

void ErrorLog::Init(engine::Ref<Service> service, bool sendReports) {
    _Logger = std::make_unique<ErrorLogInternal>(std::move(service), sendReports);
}

void ErrorLog::LogError(const std::string& description, ErrorInfoMap* additionalInfo) {
    // The description alone decides: a repeat with other additional info is dropped too, before
    // the caller's map is touched. This lasts until Shutdown.
    if (!_ErrorCache.insert(description).second) return;
    if (additionalInfo == nullptr) {
        // The map is shared between calls, so it is emptied before use. A map passed in is kept
        // and gains the entries below, which the caller will see.
        _ErrorDictionary.Clear();
        additionalInfo = &_ErrorDictionary;
    }
    additionalInfo->Set("udid", ApplicationInfo::Udid());
    additionalInfo->Set("version", base::Format("{0} {1}", ApplicationInfo::Version(), ApplicationInfo::VersionCode()));
    additionalInfo->Set("systemVersion", SystemVersionText());
    additionalInfo->Set("deviceModel", engine::SystemInfo::deviceModel());
    additionalInfo->Set("timeSinceSessionStart", base::ToString(engine::Time::realtimeSinceStartup()));
    std::string text;
    // Every pair ends in "; ", the last one too, as in "udid=a; version=1.2 34; ".
    for (const auto& [key, value] : *additionalInfo) text += key + "=" + value + "; ";
    LogErrorImpl(description, text);
}

void ErrorLog::LogErrorImpl(const std::string& description, const std::string& additionalInfo) {
    Log::Warning(kTag, description);
    if (_Logger) _Logger->LogError(description, additionalInfo);
}

void ErrorLog::Shutdown() {
    // The logger goes first, so its destructor can leave the engine's log before the cache of seen
    // descriptions is emptied.
    _Logger.reset();
    _ErrorCache.clear();
    _ErrorDictionary.Clear();
}

}  // namespace Quellix
