#pragma once
// The in-house event log's sender: one event per request, as the form
// field "log" = "event_category=<category>;;;event_name=<name>" followed by
// ";;;<key>=<value>" for every attribute, beside the fixed "uid" and
// "version". Its spool is "qxLogs". A ";" inside an attribute key or value
// goes as "%3B", so outside texts cannot add fields to the line.

#include "framework/analytics/AnalyticsEvent.h"
#include "framework/analytics/QuellixAnalyticsEventInfo.h"
#include "framework/logs/SimpleLogSender.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quellix::Analytics {

class QuellixAnalyticsLogSender : public SimpleLogSender<QuellixAnalyticsEventInfo> {
public:
    static constexpr std::string_view LOG_FORMAT = "event_category={0};;;event_name={1}{2}";
    static constexpr std::string_view SpoolName = "qxLogs";

    QuellixAnalyticsLogSender(engine::Ref<Quellix::Service> service, bool sendReports);

    void LogEvent(AnalyticsEvent event);
    static std::string ConvertEventDataToString(const std::optional<AnalyticsEventData>& eventData);
    // The whole line of one event.
    static std::string LogLine(const AnalyticsEvent& event);

protected:
    void UpdateServiceQuery(const QuellixAnalyticsEventInfo& entry) override;
};

}  // namespace Quellix::Analytics
