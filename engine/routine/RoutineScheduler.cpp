/*
 * Drives components' routines through a shared list of states, each a stack of enumerators whose
 * top one is stepped. Start takes the first step at once; after that the three Resume methods,
 * called at their points of the frame, pick the routines whose wait belongs to that phase and is
 * over, and Step runs each until it reaches a wait that still holds. Ending only marks a routine,
 * and a later Sweep drops it from the list, so code inside a step can start or stop routines while
 * the list is being walked.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/log/LogService.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectSystem.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

#include <utility>

namespace engine {

// The state expires once the list lets go of it; until then the flag tells an ended routine from a
// live one.
bool RoutineHandle::IsRunning() const {
    const std::shared_ptr<RoutineState> state = state_.lock();
    return state != nullptr && !state->ended;
}

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& host, EnumeratorPtr routine) {
    const ObjectSystem::Operation operation(engine_.objects());
    if (routine == nullptr) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Coroutine couldn't be started because the routine is none.", &host);
        return {};
    }
    if (!host.alive() || host.dying_ || !host.gameObject().activeInHierarchy()) {
        engine_.log().Write(LogType::Error, LogOption::None,
                            "Coroutine couldn't be started because the game object '" + host.name() + "' is inactive!",
                            &host);
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->host = &host;
    state->stack.push_back(std::move(routine));
    // Counted and listed before the first step, because that step may already end the routine, and
    // End takes both counts back. The local pointer keeps the state alive until the handle is
    // made.
    ++host.routineCount_;
    ++running_;
    routines_.push_back(state);
    Step(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(Component& host, const RoutineHandle& routine) {
    const std::shared_ptr<RoutineState> state = routine.state_.lock();
    // A handle to another component's routine is ignored.
    if (state != nullptr && state->host == &host) End(*state);
}

void RoutineScheduler::StopAll(Component& host) {
    // By index, because End releases enumerators whose destructors may start routines and so grow
    // the list.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& r = *routines_[i];
        if (r.host == &host && !r.ended) End(r);
    }
}

void RoutineScheduler::Step(RoutineState& routine) {
    // While this is set, End leaves the stack alone, since the enumerator now executing would
    // otherwise be destroyed under itself; the stack is cleared at the end of this method instead.
    routine.running = true;
    while (!routine.ended) {
        IEnumerator& top = *routine.stack.back();
        bool more = false;
        try {
            more = top.MoveNext();
        } catch (...) {
            Fail(routine);
            break;
        }
        // The step may have stopped its own routine.
        if (routine.ended) break;
        if (!more) {
            // A nested routine or wait has ended: its parent goes on at once.
            routine.stack.pop_back();
            if (routine.stack.empty()) {
                End(routine);
                break;
            }
            continue;
        }
        const WaitInstruction& wait = top.Current();
        // A nested routine that ends in its first step is pushed, popped and followed by its
        // parent's next step, all in this call. A null enumerator is not pushed and waits for the
        // next frame.
        if (const EnumeratorPtr* nested = wait.enumerator(); nested != nullptr && *nested != nullptr) {
            routine.stack.push_back(*nested);
            continue;
        }
        bool over = false;
        try {
            over = BeginWait(routine, wait);
        } catch (...) {
            Fail(routine);
            break;
        }
        // A wait that is already over, such as WaitUntil with a true predicate, leads straight to
        // the next step.
        if (!over) break;
    }
    routine.running = false;
    if (routine.ended) routine.stack.clear();
}

bool RoutineScheduler::BeginWait(RoutineState& routine, const WaitInstruction& wait) {
    const ClockService& clock = engine_.clock();
    routine.waitKind = wait.kind();
    routine.phase = RoutineState::Phase::Update;
    // ResumeUpdate skips a wait that began in the same frame, so even WaitForSeconds{0} asked in
    // frame 10 goes on in frame 11 at the earliest.
    routine.waitFrame = clock.frameCount();
    switch (wait.kind()) {
        case WaitInstruction::Kind::Seconds:
            // Asked at 2.0 for 0.5 seconds, with frames at 2.3 and 2.6, the routine goes on at
            // 2.6.
            routine.resumeAt = clock.frameTime() + wait.As<WaitForSeconds>()->seconds;
            return false;
        case WaitInstruction::Kind::SecondsRealtime:
            routine.resumeAt = clock.realtimeSinceStartup() + wait.As<WaitForSecondsRealtime>()->seconds;
            return false;
        case WaitInstruction::Kind::EndOfFrame:
            routine.phase = RoutineState::Phase::EndOfFrame;
            // Asked during Update with 7 passes counted, it goes on in this frame's pass, the 8th;
            // asked within the 8th, it waits for the 9th.
            routine.waitPass = endOfFramePasses_;
            return false;
        case WaitInstruction::Kind::FixedUpdate:
            routine.phase = RoutineState::Phase::FixedUpdate;
            routine.waitPass = fixedPasses_;
            return false;
        case WaitInstruction::Kind::Until:
        case WaitInstruction::Kind::While:
        case WaitInstruction::Kind::Routine: return UpdateWaitOver(routine);
        case WaitInstruction::Kind::NextFrame:
        case WaitInstruction::Kind::Enumerator:
        case WaitInstruction::Kind::AsyncOperation: return false;
    }
    return false;
}

bool RoutineScheduler::UpdateWaitOver(RoutineState& routine) {
    const ClockService& clock = engine_.clock();
    // The wait is read again from the top enumerator, not kept here. If its kind has changed since
    // BeginWait, the null checks below count it as over; so does an empty predicate.
    const WaitInstruction& wait = routine.stack.back()->Current();
    switch (routine.waitKind) {
        case WaitInstruction::Kind::Seconds: return clock.frameTime() >= routine.resumeAt;
        case WaitInstruction::Kind::SecondsRealtime: return clock.realtimeSinceStartup() >= routine.resumeAt;
        case WaitInstruction::Kind::Until: {
            const WaitUntil* until = wait.As<WaitUntil>();
            return until == nullptr || !until->predicate || until->predicate();
        }
        case WaitInstruction::Kind::While: {
            const WaitWhile* whileWait = wait.As<WaitWhile>();
            return whileWait == nullptr || !whileWait->predicate || !whileWait->predicate();
        }
        case WaitInstruction::Kind::AsyncOperation: {
            const std::shared_ptr<AsyncOperation>* operation = wait.asyncOperation();
            return operation == nullptr || *operation == nullptr || (*operation)->isDone();
        }
        case WaitInstruction::Kind::Routine: {
            const RoutineHandle* other = wait.As<RoutineHandle>();
            return other == nullptr || !other->IsRunning();
        }
        case WaitInstruction::Kind::NextFrame:
        case WaitInstruction::Kind::Enumerator:
        case WaitInstruction::Kind::EndOfFrame:
        case WaitInstruction::Kind::FixedUpdate: return true;
    }
    return true;
}

void RoutineScheduler::ResumeUpdate() {
    if (running_ == 0) return Sweep();
    const ObjectSystem::Operation operation(engine_.objects());
    const int frame = engine_.clock().frameCount();
    // Routines started during this walk are appended and reached too, but they began waiting in
    // this frame or wait for another phase, so they are passed over.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& r = *routines_[i];
        if (r.ended || r.running || r.phase != RoutineState::Phase::Update || r.waitFrame >= frame) continue;
        bool over = false;
        try {
            over = UpdateWaitOver(r);
        } catch (...) {
            Fail(r);
            continue;
        }
        if (over) Step(r);
    }
    Sweep();
}

void RoutineScheduler::ResumeFixedUpdate() { ResumePass(RoutineState::Phase::FixedUpdate, ++fixedPasses_); }

void RoutineScheduler::ResumeEndOfFrame() { ResumePass(RoutineState::Phase::EndOfFrame, ++endOfFramePasses_); }

void RoutineScheduler::ResumePass(RoutineState::Phase phase, std::uint64_t pass) {
    if (running_ == 0) return Sweep();
    const ObjectSystem::Operation operation(engine_.objects());
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& r = *routines_[i];
        if (r.ended || r.running || r.phase != phase || r.waitPass >= pass) continue;
        Step(r);
    }
    Sweep();
}

void RoutineScheduler::Fail(RoutineState& routine) {
    // Reads the exception being handled, so call this only from within a catch block.
    engine_.log().WriteException(std::current_exception(), routine.host);
    End(routine);
}

void RoutineScheduler::End(RoutineState& routine) {
    if (routine.ended) return;
    routine.ended = true;
    --running_;
    --routine.host->routineCount_;
    anyEnded_ = true;
    if (!routine.running) {
        // Releasing may run destructors that start or stop routines: take the stack out first.
        std::vector<EnumeratorPtr> released = std::move(routine.stack);
        routine.stack.clear();
    }
}

void RoutineScheduler::Sweep() {
    if (!anyEnded_) return;
    anyEnded_ = false;
    // An ended routine still inside Step is kept, since Step holds only a reference to its state.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& r) { return r->ended && !r->running; });
}

void RoutineScheduler::Clear() {
    std::vector<std::shared_ptr<RoutineState>> all = std::move(routines_);
    routines_.clear();
    // All are marked ended before any stack is released, so a destructor that stops a routine
    // finds it already ended. The hosts are written to here and must still be alive.
    for (const auto& r : all) {
        if (!r->ended) {
            r->ended = true;
            --r->host->routineCount_;
        }
    }
    running_ = 0;
    for (const auto& r : all) {
        std::vector<EnumeratorPtr> released = std::move(r->stack);
        r->stack.clear();
    }
}

}  // namespace engine
