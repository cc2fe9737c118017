#pragma once
// The plain singleton component: as SingletonBehaviour, but a made instance's
// object is "SGL_<full type name>", the first one always keeps its object
// across scene loads, and its hook is OnAwake.

#include "engine/object/Component.h"
#include "framework/ambit/SingletonSlot.h"

namespace Quellix {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T& Instance() { return Ambit::SingletonSlot<T>::Instance("SGL_"); }

protected:
    virtual void OnAwake() {}

    void Awake() override {
        if (!Ambit::SingletonSlot<T>::Claim(static_cast<T&>(*this))) return;
        OnAwake();
        engine::Object::DontDestroyOnLoad(&gameObject());
    }
};

}  // namespace Quellix
