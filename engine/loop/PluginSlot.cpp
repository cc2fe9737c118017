/*
 * Runs the plug-ins of one frame slot in order of addition. While a run is under way, Remove and
 * Clear only mark entries, which keeps the indexes of Run valid and the entry being called alive.
 * The outermost Run erases the marked entries at its end.
 */
#include "engine/loop/PluginSlot.h"

#include "engine/log/LogService.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Must be called from within a catch block, since it logs the exception being handled.
void PluginSlot::Report(LogService& log) noexcept {
    try {
        log.WriteException(std::current_exception());
    } catch (...) {
        std::fputs("A frame plug-in failed, and so did logging it.\n", stderr);
    }
}

bool PluginSlot::Remove(base::EventToken token) {
    if (!token) return false;
    // Tokens grow with each addition, and the list keeps the order of addition.
    const auto found = std::lower_bound(plugins_.begin(), plugins_.end(), token.Value(),
                                        [](const std::unique_ptr<Entry>& e, std::uint64_t t) { return e->token < t; });
    // An entry already marked counts as gone, so removing it a second time answers false.
    if (found == plugins_.end() || (*found)->token != token.Value() || (*found)->removed) return false;
    if (running_) {
        (*found)->removed = true;
        ++removed_;
    } else {
        plugins_.erase(found);
    }
    return true;
}

void PluginSlot::Run() {
    if (plugins_.empty()) return;
    const bool outer = !running_;
    running_ = true;
    // By index: plug-ins added by a call join the end and wait for the next run.
    const std::size_t count = plugins_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference survives additions made by the call: the vector may reallocate, but it
        // moves only the owning pointers.
        Entry& entry = *plugins_[i];
        if (!entry.removed) entry.Call();
    }
    // A nested run leaves the erasing to the outer one, which is still stepping through the list.
    if (!outer) return;
    running_ = false;
    if (removed_ > 0) DropRemoved();
}

void PluginSlot::Clear() {
    if (!running_) {
        plugins_.clear();
        removed_ = 0;
        return;
    }
    for (const auto& entry : plugins_) {
        // Counts only entries not yet marked, so that none is counted twice.
        if (!entry->removed) ++removed_;
        entry->removed = true;
    }
}

void PluginSlot::DropRemoved() {
    std::erase_if(plugins_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    removed_ = 0;
}

}  // namespace engine
