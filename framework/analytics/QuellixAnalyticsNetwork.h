#pragma once
// The in-house event log network: only events of its supported categories;
// attribute keys replaced (a replacement into "subtype" that already has a
// value joins both as "<old>[<key>]<new>"); the default attributes written
// over the event's; the name completed from "state" or "game_mode"; then
// one line per event through its sender.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/analytics/AnalyticsNetwork.h"
#include "framework/analytics/KeyReplacement.h"
#include "framework/analytics/QuellixAnalyticsLogSender.h"
#include "framework/networking/Service.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellix::Analytics {

class QuellixAnalyticsNetwork : public AnalyticsNetwork {
    VORNAK_FRIEND_FIELD_TABLE(QuellixAnalyticsNetwork, VORNAK_BASE(AnalyticsNetwork), VORNAK_PRIVATE_FIELD(_IsEnabled),
                              VORNAK_FIELD(AndroidService), VORNAK_FIELD(IosService), VORNAK_FIELD(SendReports),
                              VORNAK_FIELD(FlightValue), VORNAK_FIELD(SupportedEventCategories),
                              VORNAK_FIELD(KeyReplacements))

public:
    engine::Ref<Service> AndroidService;
    // Configuration only.
    engine::Ref<Service> IosService;
    bool SendReports = true;
    // Configuration only.
    std::int32_t FlightValue = -1;
    std::vector<std::string> SupportedEventCategories;
    std::vector<KeyReplacement> KeyReplacements;

    bool IsEnabled() const override { return _IsEnabled; }
    void SetIsEnabled(bool enabled) { _IsEnabled = enabled; }
    void Init() override;
    void LogEventImpl(AnalyticsEvent& event, double customerValueIncrease) override;

    static AnalyticsEventData GetDefaultAttributes();
    static std::string GetProcessedEventName(std::string_view eventName, std::string_view state,
                                             std::string_view game_mode);
    // UTC "yyyy-MM-dd" and "HH:mm:ss", now.
    static std::string CurrentDayTimeString();
    static std::string CurrentTimeOfTheDayString();

    QuellixAnalyticsLogSender* LogSender() const { return _LogSender.get(); }

private:
    void ReplaceKeys(AnalyticsEventData& data) const;

    bool _IsEnabled = true;
    std::unique_ptr<QuellixAnalyticsLogSender> _LogSender;
};

}  // namespace Quellix::Analytics
