// Instantiate of a live scene object (or a template's own): a copy of its
// hierarchy, components and their fields (ComponentTypes), built under one
// build scope so that the copy wakes when it is complete.

#include "engine/log/LogService.h"
#include "engine/object/ComponentTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

// The inner block closes the build scope before the return, so the copy's components wake once the
// whole tree and its final name are in place. Only the top object gets "(Clone)"; descendants keep
// their names.
GameObject& ObjectSystem::InstantiateCopy(const GameObject& original, Transform* parent) {
    const Operation operation(*this);
    GameObject* made = nullptr;
    {
        const BuildScope build(*this);
        made = &CopyTree(original, parent);
        made->SetName(original.name() + "(Clone)");
    }
    return *made;
}

// Copies one object and then calls itself for each child, with the new transform as parent. Fields
// are written directly, because nothing in the copy has woken yet.
GameObject& ObjectSystem::CopyTree(const GameObject& original, Transform* parent) {
    const Transform& from = *original.transform_;
    const ComponentTypes::Entry* transformType = componentTypes_->Of(from);
    TransformMaker maker = transformType != nullptr ? transformType->makeTransform : nullptr;
    if (maker == nullptr) {
        // A plain Transform needs no registration; the warning is for derived types, whose own
        // fields are lost in the copy.
        if (typeid(from) != typeid(Transform)) {
            engine_.log().Write(LogType::Warning, LogOption::None,
                                "The transform type of '" + original.name() +
                                    "' is not registered for copies; the copy has a plain transform.",
                                &original);
        }
        maker = &MakeTransform<Transform>;
    }
    GameObject& copy = CreateGameObject(original.name(), parent, maker);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    Transform& to = *copy.transform_;
    to.localPosition_ = from.localPosition_;
    to.localRotationZ_ = from.localRotationZ_;
    to.localScale_ = from.localScale_;
    if (transformType != nullptr && transformType->copy) transformType->copy(from, to);
    // Set before any component is added, so an object inactive in the original does not wake its
    // copied components when the build scope ends.
    if (!original.activeSelf_) SetActive(copy, false);
    // Starts at 1 because slot 0 holds the transform, which was copied above.
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component& component = *original.components_[i];
        if (component.dying_) continue;
        const ComponentTypes::Entry* type = componentTypes_->Of(component);
        if (type == nullptr || !type->add) {
            engine_.log().Write(LogType::Error, LogOption::None,
                                "A component of '" + original.name() +
                                    "' is of a type not registered for copies; the copy goes without it.",
                                &component);
            continue;
        }
        Component& added = type->add(copy);
        if (type->copy) type->copy(component, added);
        // Setting the flag alone is enough: the added component waits for the build scope to end,
        // and WakeComponent reads the flag then. A disabled component thus gets Awake but no
        // OnEnable.
        added.enabled_ = component.enabled_;
    }
    for (const auto& child : from.children_) {
        if (!child->dying_) CopyTree(*child, copy.transform_);
    }
    return copy;
}

}  // namespace engine
