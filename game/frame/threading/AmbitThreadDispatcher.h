#pragma once
// The game's queue of work for the main thread, a scene component: any
// thread hands in an action, the main thread runs the actions in the order
// they were handed in, once a frame (from the component's own routine, which
// starts when the component wakes, so the first drain happens at once) and
// wherever the network peer drains it itself.
//
// The lock guards the queue only: a drain takes out everything queued, lets
// go of the lock and runs the actions, then looks again, until the queue is
// empty. So a worker that hands in work during a drain never waits for the
// actions, an action may wait on a worker that dispatches, and actions
// dispatched during the drain (from any thread) run in the same drain, after
// those already queued.

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace DravEngine::Threading {

class DispatchGate;

class AmbitThreadDispatcher : public engine::Component {
public:
    using Action = std::function<void()>;

    // Any thread, also from inside a running action. An empty action is ignored.
    void Dispatch(Action work);

    // Main thread. An action that throws ends the drain: the error goes to
    // the caller and the actions behind it stay queued, ahead of newer ones,
    // for the next drain.
    void ExecuteAllImmediately();

    // A handle for other threads that refuses work once this queue is destroyed.
    std::shared_ptr<DispatchGate> Gate();

    ~AmbitThreadDispatcher() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // One drain a frame. A throwing action is logged with this component as
    // context and the routine goes on, so one bad action never stops the
    // main-thread work of the scene.
    engine::Routine InternalRoutine();

    std::mutex _lock;
    std::deque<Action> _queue;
    std::shared_ptr<DispatchGate> _gate;
};

}  // namespace DravEngine::Threading
