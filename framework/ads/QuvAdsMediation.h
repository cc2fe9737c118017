#pragma once
// A mediation adapter (data asset): initialises its ads SDK and then offers
// the providers it owns; the feature takes them instead of configured ones.
// OnQuvAdsMediationInitialized is raised once the providers are set up.

#include "base/Event.h"
#include "engine/object/Ref.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/ads/AdProvider.h"

#include <optional>
#include <vector>

namespace Quellix::Quvads {

class QuvAdsMediation : public engine::ScriptableObject {
public:
    base::Event<> OnQuvAdsMediationInitialized;

    bool IsInitialized() const { return _isInitialized; }

    virtual void Initialize() = 0;
    virtual void InitializeWithAdUnits() = 0;
    virtual void SetUserGrantedConsent(bool didGrantConsent) = 0;
    // None while not initialised; a slot may hold none.
    virtual std::optional<std::vector<engine::Ref<AdProvider>>> AdProviders() const = 0;
    virtual void OnMediationInitialized();

    // The first provider of that format; none when there is none.
    engine::Ref<AdProvider> GetProviderWithAdType(AdType adType) const;

protected:
    bool _isInitialized = false;
};
VORNAK_FIELDS(QuvAdsMediation)

}  // namespace Quellix::Quvads
