/*
 * Carries out spawning, toggling and destroying through the engine's object calls, and builds
 * delayed steps as plain values. The spawn calls and DestroyOther do nothing when their argument
 * is not alive. Destruction goes through AmbitObjects, whether the target is this component, its
 * scene object or another object.
 */
#include "core/components/Qomponent.h"

#include <utility>

#include "core/components/AmbitObjects.h"
#include "core/log/Qonsole.h"
#include "engine/object/GameObject.h"
#include "engine/object/Template.h"
#include "engine/object/Transform.h"

namespace Quellix::Ostrel {

void Qomponent::DebugLog(std::string_view message) const { Qonsole::Log(message, LogContext(*this)); }

void Qomponent::SpawnLocal(const engine::Template* original) const {
    if (!engine::Object::IsAlive(original)) return;
    // Both rotations add up: a template turned 30 degrees about an axis, under a component turned
    // 60 about the same one, spawns turned 90.
    const engine::Quaternion rotation = transform().rotation() * original->asset().transform().rotation();
    engine::Object::Instantiate(*original, transform().position(), rotation);
}

void Qomponent::SpawnWorld(const engine::Template* original) const {
    if (engine::Object::IsAlive(original)) engine::Object::Instantiate(*original);
}

void Qomponent::ToggleSceneObject() { gameObject().SetActive(!gameObject().activeSelf()); }

void Qomponent::DestroySelf() { AmbitObjects::Destroy(this); }

void Qomponent::DestroySceneObject() { AmbitObjects::Destroy(&gameObject()); }

void Qomponent::DestroyOther(engine::Object* other) {
    if (engine::Object::IsAlive(other)) AmbitObjects::Destroy(other);
}

DelayedRoutine Qomponent::InvokeNextFrame(DelayedRoutine::Action action) {
    // Next frame is expressed as a delay of TimeInterval::Epsilon, so it shares the type of
    // DelayInvoke's result.
    return DelayedRoutine(std::move(action), TimeInterval::Epsilon);
}

DelayedRoutine Qomponent::InvokeNextFrameIf(DelayedRoutine::Action action, DelayedRoutine::Condition condition) {
    return DelayedRoutine(std::move(action), TimeInterval::Epsilon, std::move(condition));
}

DelayedRoutine Qomponent::DelayInvoke(DelayedRoutine::Action action, TimeInterval t) {
    return DelayedRoutine(std::move(action), t);
}

}  // namespace Quellix::Ostrel
