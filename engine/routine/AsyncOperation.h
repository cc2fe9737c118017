#pragma once
// An operation that completes in a later frame: scene loads and unloads, web
// requests. Code reads it and waits on it (a routine may co_await or yield a
// std::shared_ptr to it); only its owner, the type that derives from it,
// moves its progress and completes it. `completed` is raised once, when it
// completes.

#include "base/Event.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const { return done_; }
    // 0 to 1, as the owner reports it; 1 once done.
    float progress() const { return progress_; }

    base::Event<AsyncOperation&> completed;

protected:
    AsyncOperation() = default;

    // Clamped to 0..1; ignored once done.
    void SetProgress(float progress);
    // Progress 1, done, then `completed`; nothing the second time.
    void Complete();

private:
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
