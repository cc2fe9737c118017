/*
 * Looks up registered names without building strings and answers null for unknown ones; a type's
 * address survives the registration of further types.
 */
#include "engine/animation/AnimationRegistry.h"

namespace engine {

std::unique_ptr<StateMachineBehaviour> AnimationRegistry::MakeBehaviour(std::string_view name) const {
    const auto it = behaviours_.find(name);
    return it != behaviours_.end() ? it->second() : nullptr;
}

const AnimationRegistry::AnimatedType* AnimationRegistry::FindType(std::string_view name) const {
    const auto it = types_.find(name);
    return it != types_.end() ? &it->second : nullptr;
}

}  // namespace engine
