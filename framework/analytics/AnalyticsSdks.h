#pragma once
// The outside analytics SDKs the networks talk to, as the application made
// them (platform/analytics). The analytics feature hands them to its
// networks before it initialises them; a network without its SDK runs on
// its access objects' logging stand-ins (builds without the SDK).

namespace platform {
class InstallAttributionSdk;
class MobileAnalyticsSdk;
}  // namespace platform

namespace Quellix::Analytics {

struct AnalyticsSdks {
    platform::MobileAnalyticsSdk* mobileAnalytics = nullptr;
    platform::InstallAttributionSdk* installAttribution = nullptr;
};

}  // namespace Quellix::Analytics
