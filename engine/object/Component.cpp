/*
 * Forwards a component's calls to its scene object, and through that to the object system and its
 * routine scheduler. Apart from the two setters that test for it, these methods need gameObject_
 * to be set, so constructors must not call them.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/ObjectSystem.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

namespace engine {

Component::Component() { std::fill(std::begin(hookSlots_), std::end(hookSlots_), kNoSlot); }

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    // Not attached yet, so there are no lists to update and storing the value is enough.
    if (gameObject_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    gameObject_->objects_.SetEnabled(*this, enabled);
}

void Component::SetExecutionOrder(int order) {
    if (gameObject_ == nullptr) {
        executionOrder_ = order;
        return;
    }
    gameObject_->objects_.SetExecutionOrder(*this, order);
}

RoutineHandle Component::StartCoroutine(EnumeratorPtr routine) {
    return gameObject_->objects_.routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartCoroutine(Routine&& routine) {
    // The routine is moved to shared ownership, leaving the caller's object moved-from.
    return StartCoroutine(EnumeratorPtr(std::make_shared<Routine>(std::move(routine))));
}

void Component::StopCoroutine(const RoutineHandle& routine) { gameObject_->objects_.routines().Stop(*this, routine); }

void Component::StopAllCoroutines() { gameObject_->objects_.routines().StopAll(*this); }

}  // namespace engine
