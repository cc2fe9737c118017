#pragma once
// Whether an ad blocker is at work: never on this platform.

namespace Vornak::Ads {

class AdblockChecker {
public:
    AdblockChecker() = delete;
    static bool Check() { return false; }
};

}  // namespace Vornak::Ads
