/*
 * Copies the parameter values of one animator to another, then resets the source. The destination
 * is rebound before the copying and the source after it, because the values are read from the
 * source in between. Without a controller on the source, both are still rebound but nothing is
 * copied.
 */
#include "game/frame/engine_helpers/AnimatorHelper.h"

#include "engine/animation/Animator.h"

namespace DravEngine::Helpers {

void AnimatorHelper::Synchronize(engine::Animator& source, engine::Animator& destination) {
    destination.Rebind();
    // A zero step evaluates the animator without advancing time.
    destination.Update(0.0f);
    if (const engine::AnimatorController* controller = source.runtimeAnimatorController()) {
        for (const engine::AnimatorControllerParameter& parameter : controller->parameters()) {
            switch (parameter.type) {
                case engine::AnimatorControllerParameterType::Float:
                    destination.SetFloat(parameter.nameHash, source.GetFloat(parameter.nameHash));
                    break;
                case engine::AnimatorControllerParameterType::Int:
                    destination.SetInteger(parameter.nameHash, source.GetInteger(parameter.nameHash));
                    break;
                case engine::AnimatorControllerParameterType::Bool:
                    destination.SetBool(parameter.nameHash, source.GetBool(parameter.nameHash));
                    break;
                case engine::AnimatorControllerParameterType::Trigger:
                    // A trigger can only be raised here, so one not set on the source is left
                    // alone.
                    if (source.GetTrigger(parameter.nameHash)) destination.SetTrigger(parameter.nameHash);
                    break;
            }
        }
    }
    source.Rebind();
    source.Update(0.0f);
}

}  // namespace DravEngine::Helpers
