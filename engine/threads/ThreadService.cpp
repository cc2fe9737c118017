#include "engine/threads/ThreadService.h"

#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"

namespace engine {

ThreadService::ThreadService(LogService& log, unsigned workers)
    : workers_(
          // Logged on the main thread, so that every receiver of the log sees it.
          [this, &log](std::exception_ptr error) { mainQueue_.Post([&log, error] { log.WriteException(error); }); },
          workers) {}

void Threads::RunOnMainThread(MainThreadQueue::Action action) {
    Engine::Current().threads().mainQueue().Post(std::move(action));
}

void Threads::RunOnWorker(WorkerPool::Task task) { Engine::Current().threads().workers().Run(std::move(task)); }

}  // namespace engine
