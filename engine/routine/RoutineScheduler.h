#pragma once
// Runs the routines of all components. A routine is a stack of enumerators
// (nested routines and custom waits on top of the one started); its top's
// Current decides when the next step comes (see WaitInstruction). Routines
// step in the order they were started.
//
// A stopped routine, or one whose step threw, is marked ended at once; its
// enumerators are released after its running step (if any) returns.

#include "engine/object/ObjectLife.h"
#include "engine/routine/IEnumerator.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Engine;

class RoutineState {
public:
    enum class Phase : std::uint8_t { Update, FixedUpdate, EndOfFrame };

    Component* host = nullptr;
    std::vector<EnumeratorPtr> stack;
    Phase phase = Phase::Update;
    WaitInstruction::Kind waitKind = WaitInstruction::Kind::NextFrame;
    int waitFrame = 0;           // frame count when the update-phase wait began
    std::uint64_t waitPass = 0;  // pass count when a fixed or end-of-frame wait began
    double resumeAt = 0.0;       // for the seconds waits
    bool running = false;
    bool ended = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& host, EnumeratorPtr routine);
    void Stop(Component& host, const RoutineHandle& routine);
    void StopAll(Component& host);

    void ResumeUpdate();
    void ResumeFixedUpdate();
    void ResumeEndOfFrame();

    std::size_t runningCount() const { return running_; }
    void Clear();

private:
    void Step(RoutineState& routine);
    // Records the wait; true when it is already over.
    bool BeginWait(RoutineState& routine, const WaitInstruction& wait);
    bool UpdateWaitOver(RoutineState& routine);
    // Steps the routines of a fixed-step or end-of-frame pass that began waiting before it.
    void ResumePass(RoutineState::Phase phase, std::uint64_t pass);
    void End(RoutineState& routine);
    void Sweep();
    void Fail(RoutineState& routine);

    Engine& engine_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::size_t running_ = 0;
    std::uint64_t fixedPasses_ = 0;
    std::uint64_t endOfFramePasses_ = 0;
    bool anyEnded_ = false;
};

}  // namespace engine
