/*
 * Turns an ad format into its text, which the impression records keep; every enumerator returns
 * inside the switch.
 */
#include "framework/ads/AdTypes.h"

namespace Quellix::Quvads {

std::string AdTypeExtensions::StringValue(AdType adType) {
    switch (adType) {
        case AdType::RewardedVideo: return "rewarded";
        case AdType::Interstitial: return "interstitial";
        case AdType::Banner: return "banner";
    }
    return "unknown";
}

}  // namespace Quellix::Quvads
