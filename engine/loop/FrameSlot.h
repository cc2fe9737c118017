#pragma once
// The places in the frame where later layers plug in.

#include <cstdint>

namespace engine {

enum class FrameSlot : std::uint8_t {
    // At the start of the frame, before the scene loads and every component
    // hook: the input pump, the web-request pump, the main-thread queues.
    Early,
    // In each fixed step, after every FixedUpdate: the physics step and its
    // contact callbacks.
    Physics,
    // After Update and the routines: the animator update and state behaviours.
    Animator,
    // After LateUpdate: rendering (OnGUI follows it).
    Render,
};
inline constexpr int kFrameSlotCount = 4;

}  // namespace engine
