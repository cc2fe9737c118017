#pragma once
// A component of which one instance lives: Instance() finds one in the
// loaded scenes or makes the scene object "SGL+_<full type name>" for it. A
// second one destroys its own scene object. The first keeps its object across
// scene loads unless _DontDestroyOnLoad is off. Once the instance is
// destroyed, the next Instance() looks again.
//
//   class GameManagerComponent : public SingletonBehaviour<GameManagerComponent> { ... };

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "framework/ambit/FullTypeName.h"
#include "framework/ambit/QuellixBehaviour.h"

namespace Quellix::Ambit {

template <class T>
class SingletonBehaviour : public QuellixBehaviour {
public:
    static T& Instance() {
        if (!Slot()) Slot() = engine::Object::FindObjectOfType<T>();
        if (!Slot()) {
            T& made = engine::GameObject::Create("SGL+_" + FullTypeName(typeid(T))).template AddComponent<T>();
            if (!Slot()) Slot() = &made;
        }
        return *Slot();
    }
    // The live instance or none, without looking or making one.
    static T* Current() { return Slot().get(); }

protected:
    bool _DontDestroyOnLoad = true;

    virtual void OnSingletonInitialised() {}

    void Awake() override {
        T* const self = static_cast<T*>(this);
        if (!Slot()) {
            Slot() = self;
            OnSingletonInitialised();
            if (_DontDestroyOnLoad) engine::Object::DontDestroyOnLoad(&gameObject());
        } else if (Slot().get() != self) {
            engine::Object::Destroy(&gameObject());
        }
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> instance;
        return instance;
    }
};

}  // namespace Quellix::Ambit
