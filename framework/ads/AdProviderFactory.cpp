/*
 * Builds a provider from a configuration record by looking its class name up in a fixed table of
 * creation functions. The record is screened first, the matching entry creates the object, and the
 * record is applied last, so a caller gets either a configured provider or null and must test for
 * null.
 */
#include "framework/ads/AdProviderFactory.h"

#include "engine/log/Debug.h"
#include "framework/ads/MaxBannerProvider.h"
#include "framework/ads/MaxInterstitialProvider.h"
#include "framework/ads/MaxRewardedProvider.h"
#include "framework/app/ApplicationInfo.h"

#include <array>
#include <string_view>

namespace Quellix::Quvads {
namespace {

// Pairs a configuration's class name with the function that makes it. A new provider class needs a
// row in the table below and a larger array size.
struct ProviderClass {
    std::string_view name;
    engine::Ref<AdProvider> (*create)();
};

template <class T>
engine::Ref<AdProvider> Create() {
    return engine::ScriptableObject::CreateInstance<T>();
}

// This program's provider classes.
constexpr std::array<ProviderClass, 3> kProviderClasses{{
    {"MaxBannerProvider", &Create<MaxBannerProvider>},
    {"MaxInterstitialProvider", &Create<MaxInterstitialProvider>},
    {"MaxRewardedProvider", &Create<MaxRewardedProvider>},
}};

// Compares whole names with case, so "maxbannerprovider" matches no row and gives null.
engine::Ref<AdProvider> CreateInstanceOf(std::string_view className) {
    for (const ProviderClass& providerClass : kProviderClasses) {
        if (providerClass.name == className) return providerClass.create();
    }
    return nullptr;
}

}  // namespace

engine::Ref<AdProvider> AdProviderFactory::CreateAdProvider(const QuvadsProviderConfig& config) {
    if (config.ClassName.empty() || !config.ShouldInclude()) return nullptr;
    const bool debug = BuildInfo::IsDebugBuild();
    if (debug) engine::Debug::Log("-=-=-=-=->>> Creating Ad Provider for: " + config.Identifier);
    engine::Ref<AdProvider> provider = CreateInstanceOf(config.ClassName);
    if (!provider) {
        if (debug) engine::Debug::Log("-=-=-=-=->>> AD PROVIDER IS NULL!!");
        return nullptr;
    }
    provider->SetConfigValues(config);
    return provider;
}

}  // namespace Quellix::Quvads
