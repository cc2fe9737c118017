#pragma once
// Where the ads stand-in shows its placeholder ad: over the game's window
// for as long as the ad runs, with a skip button that calls `skip` (none
// when `skip` is empty). The null overlay shows nothing; UiAdOverlay draws
// on the engine's UI.

#include <functional>
#include <string>

namespace platform {

class AdOverlay {
public:
    virtual ~AdOverlay() = default;
    // `format` is "interstitial" or "rewarded".
    virtual void Show(const std::string& format, const std::string& adUnitId, std::function<void()> skip) = 0;
    virtual void Hide() = 0;
    // The seconds the ad on show has left; called as time passes.
    virtual void SetSecondsLeft(double seconds) = 0;
};

class NullAdOverlay final : public AdOverlay {
public:
    void Show(const std::string&, const std::string&, std::function<void()>) override {}
    void Hide() override {}
    void SetSecondsLeft(double) override {}
};

}  // namespace platform
