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
    // Empty when the entry was written without one (the engine captures no
    // native call stacks).
    std::string stackTrace;
    Ref<const Object> context;
};

}  // namespace engine
