#include "framework/threading/GlobalDispatcher.h"

#include "base/Exceptions.h"

#include <memory>
#include <mutex>

namespace Quellix {
namespace {

// Init swaps the dispatcher while workers may be posting: they hold a share
// of the one they found, so a replaced dispatcher lives until they let go.
struct Slot {
    std::mutex mutex;
    std::shared_ptr<MainQueueDispatcher> dispatcher;
};

Slot& TheSlot() {
    static Slot slot;
    return slot;
}

std::shared_ptr<MainQueueDispatcher> Current() {
    Slot& slot = TheSlot();
    std::shared_ptr<MainQueueDispatcher> dispatcher;
    {
        const std::lock_guard lock(slot.mutex);
        dispatcher = slot.dispatcher;
    }
    if (!dispatcher) throw base::InvalidOperationException("Call GlobalDispatcher.Init() first.");
    return dispatcher;
}

}  // namespace

void GlobalDispatcher::Init() {
    auto made = std::make_shared<MainQueueDispatcher>();
    Slot& slot = TheSlot();
    const std::lock_guard lock(slot.mutex);
    slot.dispatcher = std::move(made);
}

bool GlobalDispatcher::IsMainThread() { return Current()->IsMainThread(); }
void GlobalDispatcher::InvokeAsync(MainQueueDispatcher::Action action) { Current()->InvokeAsync(std::move(action)); }
void GlobalDispatcher::Invoke(MainQueueDispatcher::Action action) { Current()->Invoke(std::move(action)); }
void GlobalDispatcher::InvokeAfterDelay(float delay, MainQueueDispatcher::Action action) {
    Current()->InvokeAfterDelay(delay, std::move(action));
}
void GlobalDispatcher::RunQueue() { Current()->RunQueue(); }

void GlobalDispatcher::Shutdown() {
    std::shared_ptr<MainQueueDispatcher> dropped;
    Slot& slot = TheSlot();
    const std::lock_guard lock(slot.mutex);
    dropped.swap(slot.dispatcher);
}

}  // namespace Quellix
