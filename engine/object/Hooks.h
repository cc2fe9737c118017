#pragma once
// The component hooks the engine calls only on components whose type
// overrides them, and the detection of which those are. Detection happens
// once, when a component is added, so an empty hook costs nothing:
//  - listed hooks: the frame loop keeps one list per hook (per-frame calls
//    and the application's notifications);
//  - object hooks: sent to one object's components by the layer that detects
//    the event (the physics' contacts, the renderers' visibility), see
//    ObjectHooks.h.

#include <cstdint>
#include <type_traits>

namespace engine {

enum class ListedHook : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    GUI,
    ApplicationFocus,
    ApplicationPause,
    ApplicationQuit,
};
inline constexpr int kListedHookCount = 7;

enum class ObjectHook : std::uint8_t {
    CollisionEnter2D,
    CollisionStay2D,
    CollisionExit2D,
    TriggerEnter2D,
    TriggerStay2D,
    TriggerExit2D,
    BecameVisible,
    BecameInvisible,
};
inline constexpr int kObjectHookCount = 8;

// Bit i: ListedHook i is overridden; kStartBit: Start is overridden; the
// object hooks follow.
using HookMask = std::uint32_t;
inline constexpr HookMask kStartBit = 1u << kListedHookCount;

constexpr HookMask Bit(ListedHook hook) { return static_cast<HookMask>(1u << static_cast<int>(hook)); }
constexpr HookMask Bit(ObjectHook hook) {
    return static_cast<HookMask>(1u << (kListedHookCount + 1 + static_cast<int>(hook)));
}
static_assert(kListedHookCount + 1 + kObjectHookCount <= 32, "the hook mask is full");

// The per-frame hooks wait for Start; the application's notifications reach
// a component from its OnEnable on.
inline constexpr HookMask kFrameHooks =
    Bit(ListedHook::FixedUpdate) | Bit(ListedHook::Update) | Bit(ListedHook::LateUpdate) | Bit(ListedHook::GUI);
inline constexpr HookMask kApplicationHooks =
    Bit(ListedHook::ApplicationFocus) | Bit(ListedHook::ApplicationPause) | Bit(ListedHook::ApplicationQuit);

class Component;

// Friend of Component, so that it may name the base hooks; MaskOf is
// defined after Component. A hook that T declares itself (public, protected
// or private) counts as overridden: if its name is not accessible from here,
// it must be T's own declaration.
struct HookProbe {
    template <class T>
    static constexpr HookMask MaskOf();
};

}  // namespace engine
