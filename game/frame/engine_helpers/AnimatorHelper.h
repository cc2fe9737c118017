#pragma once
// Copies the state of one animation state machine to another (the portrait
// and landscape copies of an animated screen element): the destination
// starts over from its defaults and takes the source's float, integer and
// boolean parameters by name and its set triggers; then the source starts
// over from its own defaults.

namespace engine {
class Animator;
}

namespace DravEngine::Helpers {

class AnimatorHelper {
public:
    static void Synchronize(engine::Animator& source, engine::Animator& destination);
};

}  // namespace DravEngine::Helpers
