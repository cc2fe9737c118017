#pragma once
// The plug-ins of one frame slot, called in the order added. Each is called
// on its own: one that throws is logged and the others of the slot still run.
// A plug-in added while the slot runs is first called in its next run; one
// removed while it runs is not called after (it is dropped when the run ends).
// A run allocates nothing and shares nothing between threads: the frame
// calls four slots whatever they hold.

#include "base/Event.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class LogService;

class PluginSlot {
public:
    explicit PluginSlot(LogService& log) : log_(&log) {}

    template <class F>
    requires std::is_invocable_v<F&> base::EventToken Add(F&& plugin) {
        auto entry = std::make_unique<Plugin<std::decay_t<F>>>(std::forward<F>(plugin), *log_);
        entry->token = ++lastToken_;
        plugins_.push_back(std::move(entry));
        return base::EventToken(lastToken_);
    }
    // False when the token names no plug-in of this slot.
    bool Remove(base::EventToken token);
    std::size_t Count() const { return plugins_.size() - removed_; }
    bool Empty() const { return Count() == 0; }

    void Run();
    void Clear();

private:
    // Apart, so that one added while another runs leaves the running one in place.
    struct Entry {
        virtual ~Entry() = default;
        virtual void Call() noexcept = 0;
        std::uint64_t token = 0;
        bool removed = false;
    };
    template <class F>
    struct Plugin final : Entry {
        Plugin(F&& f, LogService& log) : plugin(std::move(f)), log(&log) {}
        Plugin(const F& f, LogService& log) : plugin(f), log(&log) {}
        void Call() noexcept override {
            try {
                plugin();
            } catch (...) {
                Report(*log);
            }
        }
        F plugin;
        LogService* log;
    };

    // Logs the exception being handled.
    static void Report(LogService& log) noexcept;
    void DropRemoved();

    LogService* log_;
    std::vector<std::unique_ptr<Entry>> plugins_;
    std::uint64_t lastToken_ = 0;
    std::size_t removed_ = 0;
    bool running_ = false;
};

}  // namespace engine
