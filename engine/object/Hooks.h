#pragma once
// The component hooks the frame loop keeps in lists, and the detection of
// which of them a component type overrides. Detection happens once, when a
// component is added: the loop then calls a hook only on components that
// override it, so an empty hook costs nothing per frame.

#include <cstdint>
#include <type_traits>

namespace engine {

enum class ListedHook : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    ApplicationFocus,
    ApplicationPause,
    ApplicationQuit,
};
inline constexpr int kListedHookCount = 6;

// Bit i: ListedHook i is overridden; kStartBit: Start is overridden.
using HookMask = std::uint16_t;
inline constexpr HookMask kStartBit = 1u << kListedHookCount;

constexpr HookMask Bit(ListedHook hook) { return static_cast<HookMask>(1u << static_cast<int>(hook)); }

// The per-frame hooks wait for Start; the application's notifications reach
// a component from its OnEnable on.
inline constexpr HookMask kFrameHooks =
    Bit(ListedHook::FixedUpdate) | Bit(ListedHook::Update) | Bit(ListedHook::LateUpdate);
inline constexpr HookMask kApplicationHooks = Bit(ListedHook::ApplicationFocus) |
                                              Bit(ListedHook::ApplicationPause) |
                                              Bit(ListedHook::ApplicationQuit);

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
