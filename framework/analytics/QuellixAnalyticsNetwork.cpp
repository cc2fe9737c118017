/*
 * Filters and reshapes analytics events, then hands them to a log sender that Init creates. An
 * event passes the category filter, has its keys replaced, takes the default attributes and gets
 * its final name, in that order. Each step works on the same event in place, so a later step sees
 * what the earlier ones left.
 */
#include "framework/analytics/QuellixAnalyticsNetwork.h"

#include "base/DateTime.h"
#include "engine/system/SystemService.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/device/SystemInfoUtility.h"

#include <algorithm>

namespace Quellix::Analytics {
namespace {

constexpr std::string_view kSubtype = "subtype";

// Only an ASCII lower-case first letter changes; an empty text or another first character comes
// back as it was.
std::string UpperFirst(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// The attribute's text when it is one, else empty.
std::string_view TextAttribute(const AnalyticsEventData& data, const std::string& key) {
    const AnalyticsValue* value = data.Find(key);
    const std::string* text = value != nullptr ? value->AsText() : nullptr;
    return text != nullptr ? std::string_view(*text) : std::string_view();
}

}  // namespace

void QuellixAnalyticsNetwork::Init() {
    AnalyticsNetwork::Init();
    // The sender takes the service and the report flag as they are now, so both must be configured
    // before Init. Until then LogEventImpl has no sender and drops its events.
    _LogSender = std::make_unique<QuellixAnalyticsLogSender>(AndroidService, SendReports);
}

// Replacements run in list order on the same data, so they chain: with a to b followed by b to c,
// the value of a ends up under c. A replacement target other than "subtype" loses the value it
// had.
void QuellixAnalyticsNetwork::ReplaceKeys(AnalyticsEventData& data) const {
    for (const KeyReplacement& replacement : KeyReplacements) {
        const AnalyticsValue* found = data.Find(replacement.Key);
        if (found == nullptr) continue;
        // A copy, because found points into the data that Set and Remove are about to change.
        const AnalyticsValue value = *found;
        const AnalyticsValue* existing = data.Find(replacement.ReplacementKey);
        if (replacement.ReplacementKey == kSubtype && existing != nullptr) {
            // With subtype "x", key "mode" and value "y", the joined value is "x[mode]y".
            data.Set(std::string(kSubtype),
                     AnalyticsValue(existing->ToText() + "[" + replacement.Key + "]" + value.ToText()));
        } else {
            data.Set(replacement.ReplacementKey, value);
        }
        data.Remove(replacement.Key);
    }
}

void QuellixAnalyticsNetwork::LogEventImpl(AnalyticsEvent& event, double) {
    // The match is exact and case-sensitive, and an empty category list lets no event through.
    if (std::find(SupportedEventCategories.begin(), SupportedEventCategories.end(), event.Category) ==
        SupportedEventCategories.end()) {
        return;
    }
    if (!event.EventData) event.EventData.emplace();
    AnalyticsEventData& data = *event.EventData;
    ReplaceKeys(data);
    for (auto& [key, value] : GetDefaultAttributes()) data.Set(key, value);
    // Read after the replacements, so a key renamed to "state" or "game_mode" counts here. Copied
    // because TextAttribute returns views into the event's own data.
    const std::string state(TextAttribute(data, "state"));
    const std::string gameMode(TextAttribute(data, "game_mode"));
    event.SetEventName(GetProcessedEventName(event.Name, state, gameMode));
    // The event is moved away here, so the caller must not rely on its contents afterwards.
    if (_LogSender) _LogSender->LogEvent(std::move(event));
}

AnalyticsEventData QuellixAnalyticsNetwork::GetDefaultAttributes() {
    AnalyticsEventData data;
    data.Set("uniqueid", AnalyticsValue(ApplicationInfo::Udid()));
    data.Set("version", AnalyticsValue(ApplicationInfo::Version()));
    data.Set("device", AnalyticsValue(engine::SystemInfo::deviceModel()));
    data.Set("ios", AnalyticsValue(SystemInfoUtility::SystemVersion()));
    data.Set("startdate", AnalyticsValue(CurrentDayTimeString()));
    data.Set("starttime", AnalyticsValue(CurrentTimeOfTheDayString()));
    return data;
}

// A state wins over a game mode and goes behind the name: "LTV_Start" with "won" gives
// "Start_Won". A game mode goes in front with each part capitalised: "Start" with "daily_race"
// gives "Daily_Race_Start".
std::string QuellixAnalyticsNetwork::GetProcessedEventName(std::string_view eventName, std::string_view state,
                                                           std::string_view game_mode) {
    std::string name(eventName);
    // The first four characters go ("LTV_" of the usual names); a name shorter than that goes whole.
    if (name.find("LTV") != std::string::npos) name.erase(0, std::min<std::size_t>(4, name.size()));
    if (!state.empty()) return name + "_" + UpperFirst(state);
    if (game_mode.empty()) return name;
    std::string mode;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = game_mode.find('_', start);
        mode +=
            UpperFirst(game_mode.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        mode += '_';
        // At most the text's length, when it ends in "_"; substr then gives an empty last part
        // instead of throwing.
        start = end + 1;
    }
    return mode + "_" + name;
}

std::string QuellixAnalyticsNetwork::CurrentDayTimeString() { return base::DateTime::UtcNow().ToString("yyyy-MM-dd"); }

std::string QuellixAnalyticsNetwork::CurrentTimeOfTheDayString() {
    return base::DateTime::UtcNow().ToString("HH:mm:ss");
}

}  // namespace Quellix::Analytics
