#pragma once
// An operation that completes in a later frame (scene loads and unloads). A
// routine may wait on it; `completed` is raised once, when it is done.

#include "base/Event.h"

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // 0 until done, then 1.
    float progress() const { return done_ ? 1.0f : 0.0f; }

    base::Event<AsyncOperation&> completed;

    // Marks it done and raises `completed` (the engine's side).
    void Complete();

private:
    bool done_ = false;
};

}  // namespace engine
