/*
 * Turns static log calls into entries of the running engine's log. The named helpers pick a type
 * and go through Write, which hands the entry to the engine's LogService or, when no engine is
 * current, prints it itself. The console switch and the debug-build flag also live in the engine,
 * so their accessors look it up on each call.
 */
#include "engine/log/Debug.h"

#include "base/Exceptions.h"
#include "engine/application/ApplicationState.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"

#include <cstdio>

namespace engine {

void Debug::Write(LogType type, LogOption option, std::string_view message, const Object* context) {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->log().Write(type, option, message, context);
        return;
    }
    // Without a service there is no stack capture and there are no receivers, so option and
    // context go unused. A Warning with the text "low memory" prints as "Warning: low memory".
    LogEntry entry;
    entry.type = type;
    entry.message = std::string(message);
    std::fputs(LogService::ConsoleText(entry).c_str(), stderr);
}

void Debug::Log(std::string_view message, const Object* context) {
    Write(LogType::Log, LogOption::None, message, context);
}

void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, LogOption::None, message, context);
}

void Debug::LogError(std::string_view message, const Object* context) {
    Write(LogType::Error, LogOption::None, message, context);
}

void Debug::LogAssertion(std::string_view message, const Object* context) {
    Write(LogType::Assert, LogOption::None, message, context);
}

void Debug::LogException(const std::exception& error, const Object* context) {
    Write(LogType::Exception, LogOption::None, base::DescribeException(error), context);
}

void Debug::LogException(const std::exception_ptr& error, const Object* context) {
    Write(LogType::Exception, LogOption::None, LogService::ExceptionText(error), context);
}

bool Debug::logEnabled() {
    Engine* engine = Engine::TryCurrent();
    // True without an engine, because Write then prints unconditionally.
    return engine == nullptr || engine->log().consoleEnabled();
}

void Debug::SetLogEnabled(bool enabled) { Engine::Current().log().SetConsoleEnabled(enabled); }

bool Debug::isDebugBuild() { return Engine::Current().application().settings().isDebugBuild; }

}  // namespace engine
