/*
 * Keeps the pixel size and the orientation in step. Three orientations are tracked: the requested
 * one, the device's and the one in effect. Requests, device turns and changes to the allowed
 * rotations lead to TurnTo, directly or through FollowDevice, and it swaps width and height when
 * needed. Once FollowDisplay is called, the display's shape decides instead and TurnTo does
 * nothing.
 */
#include "engine/application/ScreenState.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr ScreenOrientation kRotations[] = {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
                                            ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight};

// Relies on the four rotations having adjacent values; Unknown and AutoRotation lie outside the
// range.
constexpr bool IsRotation(ScreenOrientation orientation) {
    return orientation >= ScreenOrientation::Portrait && orientation <= ScreenOrientation::LandscapeRight;
}

// Index into allowed_: Portrait (1) gives 0, LandscapeRight (4) gives 3. Unknown would give -1, so
// pass only a rotation.
constexpr int IndexOf(ScreenOrientation orientation) { return static_cast<int>(orientation) - 1; }

}  // namespace

// The size may be given for either shape: 1080 by 1920 with LandscapeLeft ends as 1920 by 1080,
// swapped by the final SetOrientation. AutoRotation starts from Portrait, as the device's position
// is not known yet.
ScreenState::ScreenState(int width, int height, ScreenOrientation orientation) {
    SetResolution(width, height);
    current_ = IsLandscape(orientation) ? orientation : ScreenOrientation::Portrait;
    device_ = current_;
    SetOrientation(orientation);
}

void ScreenState::SetResolution(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void ScreenState::FollowDisplay(int width, int height) {
    followsDisplay_ = true;
    SetResolution(width, height);
    // A square display counts as portrait.
    const bool landscape = width_ > height_;
    // A landscape window keeps the side it was on.
    if (IsLandscape(current_) != landscape)
        current_ = landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    device_ = current_;
}

void ScreenState::SetOrientation(ScreenOrientation orientation) {
    if (orientation == ScreenOrientation::Unknown) return;
    requested_ = orientation;
    if (orientation == ScreenOrientation::AutoRotation) {
        FollowDevice();
    } else {
        TurnTo(orientation);
    }
}

// The device's position is remembered even under a fixed orientation, so a later switch to
// AutoRotation can take it up at once.
void ScreenState::DeviceTurned(ScreenOrientation orientation) {
    if (!IsRotation(orientation)) return;
    device_ = orientation;
    if (requested_ == ScreenOrientation::AutoRotation) FollowDevice();
}

bool ScreenState::IsAllowed(ScreenOrientation orientation) const {
    return IsRotation(orientation) && allowed_[IndexOf(orientation)];
}

void ScreenState::Allow(ScreenOrientation orientation, bool allowed) {
    allowed_[IndexOf(orientation)] = allowed;
    // Forbidding the rotation in effect turns the screen right away, and allowing the device's own
    // lets the screen follow it.
    if (requested_ == ScreenOrientation::AutoRotation) FollowDevice();
}

// The device's rotation wins, then the current one, then the first allowed in kRotations. If the
// device and screen are at LandscapeLeft and that is forbidden, the screen goes to Portrait when
// allowed.
void ScreenState::FollowDevice() {
    if (IsAllowed(device_)) return TurnTo(device_);
    if (IsAllowed(current_)) return;
    for (const ScreenOrientation rotation : kRotations) {
        if (IsAllowed(rotation)) return TurnTo(rotation);
    }
}

void ScreenState::TurnTo(ScreenOrientation orientation) {
    if (followsDisplay_) return;
    // Swaps only when the shape changes: 1080 by 1920 becomes 1920 by 1080 for LandscapeLeft, and
    // going on to LandscapeRight leaves the size alone.
    if (IsLandscape(orientation) != (width_ > height_) && width_ != height_) std::swap(width_, height_);
    current_ = orientation;
}

}  // namespace engine
