/*
 * Both setters store the new number first and then clamp it through HandleProgressChange, so
 * unlocking a skin is setting its progress to the required amount.
 */
#include "game/frame/skins/SkinObject.h"

#include <algorithm>
#include <limits>

namespace Vornak {

void SkinObject::AddProgress(std::int32_t progress) {
    // Summed in 64 bits, so a large addition cannot wrap around.
    const std::int64_t sum = static_cast<std::int64_t>(_currentProgress) + progress;
    _currentProgress = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                          std::numeric_limits<std::int32_t>::max()));
    HandleProgressChange();
}

void SkinObject::SetProgress(std::int32_t progress) {
    _currentProgress = progress;
    HandleProgressChange();
}

void SkinObject::HandleProgressChange() {
    // With 100 required, a stored 130 ends as 100 and a stored -5 as 0.
    if (_currentProgress < 0) _currentProgress = 0;
    if (_currentProgress >= _requiredProgress) _currentProgress = _requiredProgress;
}

void SkinObject::Unlock(bool purchased) {
    // The flag is only raised here: Unlock(false) leaves a purchased skin purchased.
    if (purchased) isPurchased_ = true;
    SetProgress(_requiredProgress);
}

}  // namespace Vornak
