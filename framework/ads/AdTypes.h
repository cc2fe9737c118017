#pragma once
// The ad vocabulary that the ads feature and analytics share: formats, ready
// states and no-fill causes (their description texts are the analytics
// values), a provider's load state, and the records and callbacks that
// travel with load and show outcomes.

#include "base/FieldTable.h"
#include "engine/object/Ref.h"
#include "framework/ambit/ObjectDescription.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Quellix::Quvads {

class AdProvider;

enum class AdType : std::int32_t { RewardedVideo = 0, Interstitial = 1, Banner = 2 };
VORNAK_ENUM_NAMES(AdType, RewardedVideo, Interstitial, Banner)

enum class AdReadyState : std::int32_t { Ready = 0, NotMet = 1, NoFill = 2, Exempt = 3 };
VORNAK_ENUM_NAMES(AdReadyState, Ready, NotMet, NoFill, Exempt)
VORNAK_ENUM_DESCRIPTIONS(AdReadyState, {AdReadyState::Ready, "ready"}, {AdReadyState::NotMet, "notmet"},
                         {AdReadyState::NoFill, "nofill"}, {AdReadyState::Exempt, "exempt"})

enum class AdNoFillCause : std::int32_t { Waterfall = 0, Internet = 1, None = 2 };
VORNAK_ENUM_NAMES(AdNoFillCause, Waterfall, Internet, None)
VORNAK_ENUM_DESCRIPTIONS(AdNoFillCause, {AdNoFillCause::Waterfall, "waterfall"}, {AdNoFillCause::Internet, "internet"},
                         {AdNoFillCause::None, "none"})

class AdTypeExtensions {
public:
    // "rewarded", "interstitial", "banner"; "unknown" for any other value.
    static std::string StringValue(AdType adType);
};

// Zeroed (Ready, Waterfall) until a provider's first load attempt sets it.
struct AdLoadState {
    AdReadyState _adReadyState = AdReadyState::Ready;
    AdNoFillCause _adNoFillCause = AdNoFillCause::Waterfall;

    std::string AdReadyStateString() const { return Ambit::ObjectDescription::GetDescription(_adReadyState); }
    std::string AdNoFillCauseString() const { return Ambit::ObjectDescription::GetDescription(_adNoFillCause); }
    bool operator==(const AdLoadState&) const = default;
};

// A load or show outcome: the provider involved (none when no provider was)
// and, on failure, the reason.
struct AdEventResult {
    AdEventResult(engine::Ref<AdProvider> provider, std::optional<std::string> info)
        : Provider(std::move(provider)), Info(std::move(info)) {}

    engine::Ref<AdProvider> Provider;
    std::optional<std::string> Info;
};

// The record handed to impression (revenue) callbacks; the mediation adapter
// supplies the real one.
class ImpressionDataObject {
public:
    virtual ~ImpressionDataObject() = default;
    virtual std::string PublisherRevenue() const { return "unset"; }
    virtual std::string NetworkName() const { return "unset"; }
};

// An empty callback is none.
using AdEventDelegate = std::function<void(const AdEventResult& result)>;
// Either argument may be none.
using AdImpressionDelegate = std::function<void(const ImpressionDataObject* impressionData, AdProvider* provider)>;

}  // namespace Quellix::Quvads
