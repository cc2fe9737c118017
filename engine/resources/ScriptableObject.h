#pragma once
// A data asset: a plain object with fields, loaded from the resource folder
// (Resources::Load<T>("PlayerSettings") reads assets/PlayerSettings.asset,
// JSON in the engine JSON utility's dialect, through T's field table) or
// made at run time (CreateInstance). Its Awake and OnEnable run when it is
// loaded or made; OnDisable and OnDestroy when it is destroyed or the
// application quits.

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string_view>

namespace engine {

class ScriptableObject : public Object {
public:
    static constexpr std::string_view kExtension = ".asset";

    template <class T>
    static Ref<T> CreateInstance();

protected:
    ScriptableObject() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class ResourceStore;
    bool enabled_ = false;
};

}  // namespace engine

// CreateInstance is defined with the store.
#include "engine/resources/ResourceStore.h"
