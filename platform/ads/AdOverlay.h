#pragma once
// Where the ads stand-in shows its placeholder ad: over the game's window
// for as long as the ad runs, with a skip button that calls `skip`. Headless
// runs (and builds without a renderer) use the null overlay.

#include <functional>
#include <string>

namespace platform {

class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    // `format` is "interstitial" or "rewarded".
    virtual void Show(const std::string& format, const std::string& adUnitId, std::function<void()> skip) = 0;
    virtual void Hide() = 0;
};

class NullAdOverlay final : public AdOverlay {
public:
    void Show(const std::string&, const std::string&, std::function<void()>) override {}
    void Hide() override {}
};

}  // namespace platform
