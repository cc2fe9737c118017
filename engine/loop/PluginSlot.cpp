#include "engine/loop/PluginSlot.h"

#include "engine/log/LogService.h"

#include <cstdio>

namespace engine {

void PluginSlot::Report(LogService& log) noexcept {
    try {
        log.WriteException(std::current_exception());
    } catch (...) {
        std::fputs("A frame plug-in failed, and so did logging it.\n", stderr);
    }
}

}  // namespace engine
