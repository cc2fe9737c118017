/*
 * Keeps the start-up hooks in one list for both stages; Run walks it and calls those of the given
 * stage.
 */
#include "engine/application/LoadTimeHooks.h"

#include "base/Exceptions.h"
#include "engine/log/LogService.h"

namespace engine {

void LoadTimeHooks::Add(RuntimeInitializeLoadType stage, std::string name, std::function<void()> hook) {
    // An empty function is rejected at registration, so Run can call each hook unchecked.
    if (!hook) throw base::ArgumentNullException("hook");
    hooks_.push_back(Hook{stage, std::move(name), std::move(hook)});
}

void LoadTimeHooks::Run(RuntimeInitializeLoadType stage, LogService& log) const {
    // Hooks must not call Add here: growing the vector would invalidate this loop.
    for (const Hook& hook : hooks_) {
        if (hook.stage != stage) continue;
        try {
            hook.run();
        } catch (...) {
            log.Write(LogType::Exception, LogOption::None,
                      "Load-time hook " + hook.name + " failed: " + base::DescribeException(std::current_exception()));
        }
    }
}

}  // namespace engine
