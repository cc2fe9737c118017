#pragma once

#include "engine/log/LogType.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {

class Object;

// One entry of the engine log.
struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    // The native call stack where it was written (see LogService), the
    // caller's own, or empty.
    std::string stackTrace;
    Ref<const Object> context;
};

}  // namespace engine
