#pragma once
// Code attached to a state of an animator graph. Graphs name behaviours by
// type name; AnimationRegistry makes them. Each animator has its own instance
// per state, kept (with its fields) from one entry to the next.
//
// OnStateEnter when the state is entered (also at the start of a transition
// into it), OnStateUpdate at each animator update while it plays (not in the
// update that entered it), OnStateExit when it is left (at the end of a
// transition out of it).

#include <cstdint>
#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    // The state's time in lengths of its clip (1.5: halfway through the second pass).
    float normalizedTime = 0.0f;
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

}  // namespace engine
