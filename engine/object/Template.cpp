/*
 * Keeps a factory and runs it on demand, either on a root the caller supplies or, once, on an
 * inert object that later asset() calls return again.
 */
#include "engine/object/Template.h"

#include "engine/log/LogService.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectSystem.h"

namespace engine {

Template::Template(ObjectSystem& objects, LogService& log, std::string name, Factory factory,
                   TransformMaker makeTransform)
    : objects_(objects),
      log_(log),
      factory_(std::move(factory)),
      makeTransform_(makeTransform != nullptr ? makeTransform : &MakeTransform<Transform>) {
    SetName(std::move(name));
}

Template::~Template() = default;

void Template::BuildInto(GameObject& root) const {
    if (!factory_) return;
    try {
        factory_(root);
    } catch (...) {
        // Nothing is rolled back: whatever the factory added before it threw stays on the root.
        log_.WriteException(std::current_exception(), this);
    }
}

GameObject& Template::asset() const {
    if (asset_ == nullptr) {
        // Set before the factory runs, so a factory that asks for asset() gets the partly built
        // object instead of recursing.
        asset_ = objects_.CreateInert(name(), makeTransform_);
        BuildInto(*asset_);
    }
    return *asset_;
}

}  // namespace engine
