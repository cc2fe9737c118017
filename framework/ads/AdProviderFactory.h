#pragma once
// Makes a provider from a configuration record: none when the record names
// no class, fails its inclusion rule or names a class outside this program's
// closed set of provider classes.

#include "engine/object/Ref.h"
#include "framework/ads/AdProvider.h"
#include "framework/ads/QuvadsProviderConfig.h"

namespace Quellix::Quvads {

class AdProviderFactory {
public:
    static engine::Ref<AdProvider> CreateAdProvider(const QuvadsProviderConfig& config);
};

}  // namespace Quellix::Quvads
