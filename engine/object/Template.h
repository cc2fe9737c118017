#pragma once
// An object template (the engine's prefab): a named factory that builds a
// scene object's components and children. Object::Instantiate makes an
// instance from it; the factory runs on a new object, and the instance's
// Awake and OnEnable run when it is done. The factory builds below the root
// it is given (children through GameObject::Create(name, &root.transform())).
//
// The template's own object (asset()) is built once, on first use, outside
// every scene; it never wakes. Its components are what reading a component
// off the template gives (Resources::Load<T> of a template name).

#include "engine/object/Object.h"
#include "engine/object/TransformMaker.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class LogService;
class ObjectSystem;

class Template final : public Object {
public:
    using Factory = std::function<void(GameObject& root)>;

    // The root's transform is made by `makeTransform` (none: a Transform).
    // Made by the resource store (Resources::RegisterTemplate).
    Template(ObjectSystem& objects, LogService& log, std::string name, Factory factory,
             TransformMaker makeTransform = nullptr);
    ~Template() override;

    // Runs the factory on `root`; a factory that throws is logged.
    void BuildInto(GameObject& root) const;
    GameObject& asset() const;
    TransformMaker transformMaker() const { return makeTransform_; }

private:
    ObjectSystem& objects_;
    LogService& log_;
    Factory factory_;
    TransformMaker makeTransform_;
    mutable std::unique_ptr<GameObject> asset_;
};

}  // namespace engine
