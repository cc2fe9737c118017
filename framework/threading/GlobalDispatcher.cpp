#include "framework/threading/GlobalDispatcher.h"

#include "base/Exceptions.h"
#include "base/Guarded.h"

#include <memory>

namespace Quellix {
namespace {

// Init swaps the dispatcher while workers may be posting: they hold a share
// of the one they found, so a replaced dispatcher lives until they let go.
base::Guarded<std::shared_ptr<MainQueueDispatcher>>& TheSlot() {
    static base::Guarded<std::shared_ptr<MainQueueDispatcher>> slot;
    return slot;
}

std::shared_ptr<MainQueueDispatcher> Current() {
    std::shared_ptr<MainQueueDispatcher> dispatcher = TheSlot().Get();
    if (!dispatcher) throw base::InvalidOperationException("Call GlobalDispatcher.Init() first.");
    return dispatcher;
}

}  // namespace

void GlobalDispatcher::Init() { TheSlot().Set(std::make_shared<MainQueueDispatcher>()); }

bool GlobalDispatcher::IsMainThread() { return Current()->IsMainThread(); }
void GlobalDispatcher::InvokeAsync(MainQueueDispatcher::Action action) { Current()->InvokeAsync(std::move(action)); }
void GlobalDispatcher::Invoke(MainQueueDispatcher::Action action) { Current()->Invoke(std::move(action)); }
void GlobalDispatcher::InvokeAfterDelay(float delay, MainQueueDispatcher::Action action) {
    Current()->InvokeAfterDelay(delay, std::move(action));
}
void GlobalDispatcher::RunQueue() { Current()->RunQueue(); }

void GlobalDispatcher::Shutdown() { TheSlot().Exchange(nullptr); }

}  // namespace Quellix
