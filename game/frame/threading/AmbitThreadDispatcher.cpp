/*
 * Collects actions from any thread under a lock and runs them in batches outside it, once a frame
 * from a routine started in Awake. Gates handed to other threads are closed when the component
 * goes, which cuts them off from the queue.
 */
#include "game/frame/threading/AmbitThreadDispatcher.h"

#include "engine/log/Debug.h"
#include "game/frame/threading/DispatchGate.h"

#include <exception>
#include <utility>

namespace DravEngine::Threading {

void AmbitThreadDispatcher::Dispatch(Action work) {
    if (!work) return;
    const std::lock_guard lock(_lock);
    _queue.push_back(std::move(work));
}

void AmbitThreadDispatcher::ExecuteAllImmediately() {
    std::deque<Action> batch;
    for (;;) {
        {
            const std::lock_guard lock(_lock);
            if (_queue.empty()) return;
            batch.swap(_queue);
        }
        while (!batch.empty()) {
            // Taken out of the batch before it runs, so an action that throws is not queued again.
            Action action = std::move(batch.front());
            batch.pop_front();
            try {
                action();
            } catch (...) {
                // The rest of the batch goes back in front of what came in meanwhile.
                const std::lock_guard lock(_lock);
                // With A, B, C queued, B throwing and D dispatched meanwhile, the queue becomes C,
                // D.
                _queue.insert(_queue.begin(), std::make_move_iterator(batch.begin()),
                              std::make_move_iterator(batch.end()));
                throw;
            }
        }
    }
}

void AmbitThreadDispatcher::Awake() { StartCoroutine(InternalRoutine()); }

std::shared_ptr<DispatchGate> AmbitThreadDispatcher::Gate() {
    if (!_gate) _gate = std::make_shared<DispatchGate>(*this);
    return _gate;
}

void AmbitThreadDispatcher::OnDestroy() {
    if (_gate) _gate->Close();
}

AmbitThreadDispatcher::~AmbitThreadDispatcher() {
    // Covers a component that goes without OnDestroy; closing a gate twice does no harm, as it
    // only clears the pointer.
    if (_gate) _gate->Close();
}

engine::Routine AmbitThreadDispatcher::InternalRoutine() {
    for (;;) {
        try {
            ExecuteAllImmediately();
        } catch (...) {
            engine::Debug::LogException(std::current_exception(), this);
        }
        co_yield nullptr;
    }
}

}  // namespace DravEngine::Threading
