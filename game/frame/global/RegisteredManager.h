#pragma once
// The component a static facade of the game's services forwards to: set by
// the component's start-up step, none before and once the component is
// gone. Kept per engine (EngineScoped), so every test's engine starts
// without one. Main thread.

#include "engine/object/Ref.h"
#include "game/frame/global/EngineScoped.h"

#include <memory>

namespace Vornak::Global {

template <class T>
class RegisteredManager {
public:
    RegisteredManager() = delete;

    static T* Get() {
        const Slot* slot = EngineScoped<Slot>::Find();
        return slot != nullptr ? slot->manager.get() : nullptr;
    }
    static void Set(T* manager) {
        EngineScoped<Slot>::GetOrMake([] { return std::make_unique<Slot>(); }).manager = engine::Ref<T>(manager);
    }

private:
    struct Slot {
        engine::Ref<T> manager;
    };
};

}  // namespace Vornak::Global
