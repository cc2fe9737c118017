#pragma once
// A process-wide object that lives as long as the engine it was first used
// with: made on first use, kept as a service of that engine and released
// with it, so every engine (one a test) starts without it. Main thread.

#include "engine/runtime/Engine.h"

#include <memory>

namespace Vornak::Global {

template <class T>
class EngineScoped {
public:
    // None while no engine made one.
    static T* Find() { return Slot(); }

    // Made by `make` when there is none yet.
    template <class Make>
    static T& GetOrMake(Make&& make) {
        if (Slot() == nullptr) {
            auto holder = std::make_unique<Holder>();
            Holder& kept = engine::Engine::Current().AddService(std::move(holder));
            kept.value = make();
            Slot() = kept.value.get();
        }
        return *Slot();
    }

private:
    struct Holder {
        std::unique_ptr<T> value;
        ~Holder() {
            if (Slot() == value.get()) Slot() = nullptr;
        }
    };
    static T*& Slot() {
        static T* slot = nullptr;
        return slot;
    }
};

}  // namespace Vornak::Global
