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
#include <string>
#include <string_view>

namespace engine {

class ScriptableObject : public Object {
public:
    static constexpr std::string_view kExtension = ".asset";

    template <class T>
    static Ref<T> CreateInstance();
    // A new asset with the original's fields (through its own type's field
    // table: the type must be registered in DataAssetTypes, or be T itself),
    // named after it with "(Clone)". References to other assets are shared.
    template <class T>
    static Ref<T> Instantiate(const T& original);

    // The path it was loaded from (below the resource folder, without
    // extension); empty for assets made at run time.
    const std::string& resourcePath() const { return resourcePath_; }

protected:
    ScriptableObject() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class ResourceStore;
    bool enabled_ = false;
    std::string resourcePath_;
};

}  // namespace engine

// CreateInstance is defined with the store.
#include "engine/resources/ResourceStore.h"
