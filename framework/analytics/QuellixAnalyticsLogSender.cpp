/*
 * Turns an analytics event into one text line and sets it as the service's "log" item. LogEvent
 * wraps the event in a keyed entry for the base sender, and UpdateServiceQuery builds the line
 * from such an entry.
 */
#include "framework/analytics/QuellixAnalyticsLogSender.h"

#include "base/Format.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/security/SecretTexts.h"

namespace Quellix::Analytics {
namespace {

// Keeps the line's ";;;" separators the line's own.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == ';') {
            out += "%3B";
        } else {
            out += c;
        }
    }
}

}  // namespace

QuellixAnalyticsLogSender::QuellixAnalyticsLogSender(engine::Ref<Quellix::Service> service, bool sendReports)
    : SimpleLogSender(std::move(service), sendReports, std::string(SpoolName), std::string(SpoolName)) {
    if (const engine::Ref<Quellix::Service> target = Service()) {
        target->SetQueryItem("uid", ApplicationInfo::Udid());
        target->SetQueryItem("version", ApplicationInfo::Version());
    }
    // Start follows the fixed items, so nothing it sets going finds the service without them. With
    // no service they are skipped and Start still runs.
    Start();
}

void QuellixAnalyticsLogSender::LogEvent(AnalyticsEvent event) {
    LogObject(QuellixAnalyticsEventInfo(std::move(event)), -1);
}

// Each pair brings its own leading separator, so the result can follow the event name directly:
// level = "a;b" gives ";;;level=a%3Bb". Absent and empty attributes both give an empty text.
std::string QuellixAnalyticsLogSender::ConvertEventDataToString(const std::optional<AnalyticsEventData>& eventData) {
    std::string pairs;
    if (!eventData) return pairs;
    for (const auto& [key, value] : *eventData) {
        pairs += ";;;";
        AppendEscaped(pairs, key);
        pairs += '=';
        AppendEscaped(pairs, value.ToText());
    }
    return pairs;
}

std::string QuellixAnalyticsLogSender::LogLine(const AnalyticsEvent& event) {
    return base::Format(LOG_FORMAT, event.Category, event.Name, ConvertEventDataToString(event.EventData));
}

void QuellixAnalyticsLogSender::UpdateServiceQuery(const QuellixAnalyticsEventInfo& entry) {
    if (!entry.Event) return;
    // Redact gets the finished line, so the category and name pass through it as well as the
    // attributes.
    Service()->SetQueryItem("log", SecretTexts::Redact(LogLine(*entry.Event)));
}

}  // namespace Quellix::Analytics
