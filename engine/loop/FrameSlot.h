#pragma once
// The places in the frame where later layers plug in.

#include <cstdint>

namespace engine {

enum class FrameSlot : std::uint8_t {
    // In each fixed step, after every FixedUpdate: the physics step and its
    // contact callbacks.
    Physics,
    // After Update and the routines: the animator update and state behaviours.
    Animator,
    // After LateUpdate: rendering.
    Render,
};
inline constexpr int kFrameSlotCount = 3;

}  // namespace engine
