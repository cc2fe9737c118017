#pragma once
// The analytics feature with four recording networks, one per type bit
// (event log 1, attribution 4, mobile analytics 8, analytics client 16),
// installed as the run's networks. Sent() gives every event as one entry
// with the mask it reached (the bits of the networks that received it) and
// its attributes in order; dimensions are kept as "name#id=value".

#include "base/Format.h"
#include "framework/analytics/Analytics.h"
#include "framework/analytics/AnalyticsFeature.h"
#include "tests/support/FrameworkAssets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vornak::testing {

struct SentEvent {
    std::string name;
    std::string category;
    std::int32_t mask = 0;
    Quellix::Analytics::AnalyticsEventData data;

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, value] : data) keys.push_back(key);
        return keys;
    }
    std::string Text(const std::string& key) const {
        Quellix::Analytics::AnalyticsValue value;
        return data.TryGetValue(key, value) ? value.ToText() : std::string("<absent>");
    }
};

class AnalyticsRecording {
public:
    class Network : public Quellix::Analytics::AnalyticsNetwork {
    public:
        void LogEventImpl(Quellix::Analytics::AnalyticsEvent& event, double) override {
            owner->received_.push_back({event.Name, event.Category, static_cast<std::int32_t>(type), *event.EventData});
        }
        void SetCustomDimension(const std::string& name, std::int32_t id, const std::string& value) override {
            if (type == Quellix::Analytics::QxAnalyticsNetworkType::ZelkorCloud) {
                owner->dimensions.push_back(base::Format("{0}#{1}={2}", name, id, value));
            }
        }
        AnalyticsRecording* owner = nullptr;
    };

    AnalyticsRecording() {
        using Quellix::Analytics::QxAnalyticsNetworkType;
        feature = Quellix::testing::MakeAsset<Quellix::Analytics::AnalyticsFeature>();
        for (const auto bit : {QxAnalyticsNetworkType::QxSessionLog, QxAnalyticsNetworkType::Tenjin,
                               QxAnalyticsNetworkType::Firebase, QxAnalyticsNetworkType::ZelkorCloud}) {
            const auto network = Quellix::testing::MakeAsset<Network>();
            network->type = bit;
            network->owner = this;
            feature->Networks.push_back(network);
        }
        Quellix::testing::NullContext context;
        feature->Init(context);
    }
    ~AnalyticsRecording() { Quellix::Analytics::Analytics::SetNetworks({}); }
    AnalyticsRecording(const AnalyticsRecording&) = delete;
    AnalyticsRecording& operator=(const AnalyticsRecording&) = delete;

    // The events so far, each once with its mask; the record is cleared.
    std::vector<SentEvent> Sent() {
        std::vector<SentEvent> events;
        for (SentEvent& entry : received_) {
            // A fan-out reaches the networks one after another, in bit order.
            if (!events.empty() && events.back().name == entry.name &&
                Quellix::Analytics::EventDataToJson(events.back().data) ==
                    Quellix::Analytics::EventDataToJson(entry.data) &&

                (events.back().mask & entry.mask) == 0 && events.back().mask < entry.mask) {
                events.back().mask |= entry.mask;
            } else {
                events.push_back(std::move(entry));
            }
        }
        received_.clear();
        return events;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const SentEvent& event : Sent()) names.push_back(base::Format("{0}/{1}", event.name, event.mask));
        return names;
    }

    engine::Ref<Quellix::Analytics::AnalyticsFeature> feature;
    std::vector<std::string> dimensions;

private:
    std::vector<SentEvent> received_;
};

}  // namespace Vornak::testing
