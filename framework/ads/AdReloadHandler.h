#pragma once
// A provider's reload back-off: the wait before the next load attempt is the
// interval at the number of consecutive failures (the last one for every
// further failure); a success starts again from the first. Inactive until
// StartReloadingAds; a forced reload is answered at the next check.

#include <cstdint>
#include <vector>

namespace Quellix::Quvads {

class AdReloadHandler {
public:
    explicit AdReloadHandler(std::vector<std::int32_t> intervalArray);

    void StartReloadingAds() { _IsReloadingAds = true; }
    void ForceReload() { _ShouldForceReload = true; }
    // Adds `dt` while reloading.
    void UpdateWithDeltaTime(float dt);
    // Takes a pending forced reload.
    bool ShouldReloadAds();
    void ResetTimeElapsed() { _ElapsedTime = 0; }
    void OnAdRequestSuccess() { _CurrentArrayIndex = 0; }
    void OnAdRequestFailed();

    bool IsReloadingAds() const { return _IsReloadingAds; }
    bool ShouldForceReload() const { return _ShouldForceReload; }
    float ElapsedTime() const { return _ElapsedTime; }
    std::int32_t CurrentArrayIndex() const { return _CurrentArrayIndex; }
    const std::vector<std::int32_t>& IntervalArray() const { return _IntervalArray; }

private:
    std::vector<std::int32_t> _IntervalArray;
    bool _IsReloadingAds = false;
    float _ElapsedTime = 0;
    std::int32_t _CurrentArrayIndex = 0;
    bool _ShouldForceReload = false;
};

}  // namespace Quellix::Quvads
