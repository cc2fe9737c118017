#pragma once
// The engine's static log facade (see LogService for where entries go).
//
//   Debug::Log("Connected to the server");
//   Debug::LogWarning("low memory", this);
//   Debug::LogFormat(LogType::Log, LogOption::NoStacktrace, nullptr, "{0} | {1}", a, b);
//
// Without a running engine entries go to standard error only.

#include "base/Format.h"
#include "engine/log/LogType.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

class Object;

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogAssertion(std::string_view message, const Object* context = nullptr);
    // An Exception entry: "TypeName: message".
    static void LogException(const std::exception& error, const Object* context = nullptr);
    static void LogException(const std::exception_ptr& error, const Object* context = nullptr);
    static void Write(LogType type, LogOption option, std::string_view message, const Object* context = nullptr);

    // The runtime's composite formatting ("{0}", "{1:F2}").
    template <class... Args>
    static void LogFormat(LogType type, LogOption option, const Object* context, std::string_view format,
                          const Args&... args) {
        Write(type, option, base::Format(format, args...), context);
    }
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        Write(LogType::Log, LogOption::None, base::Format(format, args...), nullptr);
    }

    // The console switch: off silences output; receivers still get every entry.
    static bool logEnabled();
    static void SetLogEnabled(bool enabled);
    static bool isDebugBuild();
};

}  // namespace engine
