/*
 * Answers whether a provider may try its next load by comparing accumulated time with the interval
 * at the current index. The check leaves the time alone, so it stays true until the caller resets
 * it.
 */
#include "framework/ads/AdReloadHandler.h"

#include <utility>

namespace Quellix::Quvads {

AdReloadHandler::AdReloadHandler(std::vector<std::int32_t> intervalArray) : _IntervalArray(std::move(intervalArray)) {}

void AdReloadHandler::UpdateWithDeltaTime(float dt) {
    if (_IsReloadingAds) _ElapsedTime += dt;
}

bool AdReloadHandler::ShouldReloadAds() {
    if (!_IsReloadingAds) return false;
    // A force made before reloading starts stays pending, as the check above returns first.
    if (_ShouldForceReload) {
        _ShouldForceReload = false;
        return true;
    }
    // No intervals: no wait.
    if (_IntervalArray.empty()) return true;
    return _ElapsedTime >= static_cast<float>(_IntervalArray[static_cast<std::size_t>(_CurrentArrayIndex)]);
}

void AdReloadHandler::OnAdRequestFailed() {
    // With intervals {0, 2, 4} failures move the index 0, 1, 2 and then leave it at 2, in range.
    if (_CurrentArrayIndex + 1 < static_cast<std::int32_t>(_IntervalArray.size())) ++_CurrentArrayIndex;
}

}  // namespace Quellix::Quvads
