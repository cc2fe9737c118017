#pragma once
// A component of which one instance lives: Instance() finds one in the
// loaded scenes or makes the scene object "SGL+_<full type name>" for it. A
// second one destroys its own scene object. The first keeps its object across
// scene loads unless _DontDestroyOnLoad is off. Once the instance is
// destroyed, the next Instance() looks again.
//
//   class GameManagerComponent : public SingletonBehaviour<GameManagerComponent> { ... };

#include "framework/ambit/QuellixBehaviour.h"
#include "framework/ambit/SingletonSlot.h"

namespace Quellix::Ambit {

template <class T>
class SingletonBehaviour : public QuellixBehaviour {
public:
    static T& Instance() { return SingletonSlot<T>::Instance("SGL+_"); }
    // The live instance or none, without looking or making one.
    static T* Current() { return SingletonSlot<T>::Current(); }

protected:
    bool _DontDestroyOnLoad = true;

    virtual void OnSingletonInitialised() {}

    void Awake() override {
        if (!SingletonSlot<T>::Claim(static_cast<T&>(*this))) return;
        OnSingletonInitialised();
        if (_DontDestroyOnLoad) engine::Object::DontDestroyOnLoad(&gameObject());
    }
};

}  // namespace Quellix::Ambit
