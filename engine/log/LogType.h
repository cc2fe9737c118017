#pragma once
// The engine log's entry kinds, with the values the game passes around.

#include <cstdint>
#include <string_view>

namespace engine {

enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// None: the entry carries a stack trace; NoStacktrace: it carries none.
enum class LogOption : std::int32_t { None = 0, NoStacktrace = 1 };

constexpr std::string_view LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

}  // namespace engine
