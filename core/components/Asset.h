#pragma once
// The base of the library's configuration assets (engine data assets).

#include <string>
#include <string_view>
#include <type_traits>

#include "core/components/AmbitObjects.h"
#include "core/components/EditorBridge.h"
#include "core/diagnostics/QAssert.h"
#include "core/text/TypeMembers.h"
#include "engine/object/Ref.h"
#include "engine/resources/ScriptableObject.h"

namespace Quellix::Ostrel {

class Asset : public engine::ScriptableObject {
public:
    // A new asset of type U held as a T (its enable hook runs during the
    // creation), named `path`, or after U when the path is empty. U must be
    // a T: the type system refuses anything else.
    template <class T, class U = T>
    static bool TryCreate(engine::Ref<T>& instance, std::string_view path = {}) {
        static_assert(std::is_base_of_v<T, U>, "the created type must be assignable to the asked one");
        instance = engine::ScriptableObject::CreateInstance<U>();
        if (QAssert::Fails(static_cast<bool>(instance),
                           "Object creation for " + TypeMembers::NiceName(typeid(U)) + " returned null")) {
            return false;
        }
        if (!instance) return false;
        instance->SetName(path.empty() ? TypeMembers::NiceName(typeid(U)) : std::string(path));
        return true;
    }

    bool IsRequiredOnLaunch() const { return EditorBridge::IsPreloadedAsset(this); }
    void IsRequiredOnLaunch(bool set) { EditorBridge::TrySetPreloadedAsset(this, set); }

    void DestroySelf() { AmbitObjects::Destroy(this); }
    static void DestroyOther(engine::Object* other) {
        if (engine::Object::IsAlive(other)) AmbitObjects::Destroy(other);
    }

    // The editing tool's hook; derived assets call it from theirs.
    virtual void OnValidate() {}

protected:
    Asset() = default;
};

}  // namespace Quellix::Ostrel
