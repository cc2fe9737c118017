#pragma once
// The plug-ins of one frame slot, called in the order added. Each is called
// on its own: one that throws is logged and the others of the slot still run.

#include "base/Event.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

class LogService;

class PluginSlot {
public:
    explicit PluginSlot(LogService& log) : log_(&log) {}

    template <class F>
    requires std::is_invocable_v<F&> base::EventToken Add(F&& plugin) {
        return plugins_.Add([log = log_, plugin = std::forward<F>(plugin)]() mutable {
            try {
                plugin();
            } catch (...) {
                Report(*log);
            }
        });
    }
    bool Remove(base::EventToken token) { return plugins_.Remove(token); }
    std::size_t Count() const { return plugins_.Count(); }
    bool Empty() const { return plugins_.Empty(); }

    void Run() const { plugins_.Invoke(); }
    void Clear() { plugins_.Clear(); }

private:
    // Logs the exception being handled.
    static void Report(LogService& log) noexcept;

    LogService* log_;
    base::Event<> plugins_;
};

}  // namespace engine
