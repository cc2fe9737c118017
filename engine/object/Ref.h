#pragma once
// engine::Ref<T>: the weak handle code keeps in place of a raw pointer to an
// engine object it does not own. It reads as none once the object has been
// destroyed, as the engine's destroyed-object test does:
//
//   engine::Ref<Hud> hud = GetComponent<Hud>();
//   if (hud) hud->Refresh();
//
// A Ref shares the object's life block (one shared count); reading it is one
// load and no lookup. T may be an interface the object implements: build
// such a Ref from the object and the interface pointer.
//
// Equality is identity: two Refs are equal when they were made from the same
// object, destroyed or not. Comparing with nullptr asks whether it is alive.

#include "base/Exceptions.h"
#include "engine/object/ObjectLife.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: none converts implicitly, as null does

    // From an engine object (or none).
    template <class U>
    requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U> Ref(U* object)
        : life_(object != nullptr ? object->life() : nullptr), ptr_(object) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U> Ref(U& object)
        : life_(object.life()), ptr_(&object) {}  // NOLINT

    // From another Ref to a derived type or an implemented interface.
    template <class U>
    requires(!std::is_same_v<U, T>) && std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_),
    ptr_(other.ptr_) {}  // NOLINT

    // An interface (or any part) of `owner`, alive as long as `owner` is.
    template <class O>
    requires std::is_base_of_v<Object, O>
    static Ref Of(const O& owner, T* part) { return FromParts(owner.life(), part); }

    // The object, or nullptr once it is destroyed.
    T* get() const { return life_ != nullptr && life_->alive() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    // Access to a destroyed object or none is the runtime's null-reference error.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* const p = get();
        if (p == nullptr) throw base::NullReferenceException();
        return *p;
    }

    // The id of the object this Ref was made from (kept after destruction); 0 for none.
    int instanceId() const { return life_ != nullptr ? life_->instanceId() : 0; }
    // True when made from an object (alive or not).
    bool isSet() const { return life_ != nullptr; }
    // The pointer it was made from, alive or not: for identity only.
    const void* identity() const { return ptr_; }

    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    Ref<U> DynamicCast() const {
        if (T* p = get()) {
            if (U* u = dynamic_cast<U*>(p)) return Ref<U>::FromParts(life_, u);
        }
        return {};
    }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const void*>(a.ptr_) == static_cast<const void*>(b.ptr_) && a.life_ == b.life_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    static Ref FromParts(std::shared_ptr<const ObjectLife> life, T* ptr) {
        Ref r;
        r.life_ = std::move(life);
        r.ptr_ = ptr;
        return r;
    }

    std::shared_ptr<const ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<const void*>()(ref.identity());
    }
};
