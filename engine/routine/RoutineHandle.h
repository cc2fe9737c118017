#pragma once
// What starting a routine gives: a handle to stop it by, or to wait for it.
// An empty handle means that the routine was not started.

#include <memory>

namespace engine {

class RoutineState;

class RoutineHandle {
public:
    RoutineHandle() = default;

    // A routine was started (it may have ended since, even in its first step).
    explicit operator bool() const { return identity_ != nullptr; }
    // Started and neither ended nor stopped.
    bool IsRunning() const;

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.identity_ == b.identity_; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(const std::shared_ptr<RoutineState>& state) : state_(state), identity_(state.get()) {}

    std::weak_ptr<RoutineState> state_;
    const RoutineState* identity_ = nullptr;
};

}  // namespace engine
