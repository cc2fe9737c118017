#pragma once
// The core library's logging facade and the configuration asset it reads.
// Every report ends in the engine log as one entry: "{prefix} {message}",
// with the context object described in the message. The facade writes only
// while a Qonsole asset is current (enabled); without one every operation is
// silent, except that Panic still ends the process.
//
// The current asset, the cached texts and the once-only memory are guarded:
// the facade may be called from worker threads.

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/log/LogTypeFlags.h"
#include "core/log/QonsoleFilter.h"
#include "core/text/TypeMembers.h"
#include "engine/log/LogType.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/resources/ScriptableObject.h"

namespace Quellix::Ostrel {

using LogContext = engine::Ref<const engine::Object>;

class Qonsole : public engine::ScriptableObject {
public:
    struct LogFormatDef {
        engine::LogType LogType = engine::LogType::Log;
        engine::LogOption LogOption = engine::LogOption::None;
        std::string BaseMessage;  // rich-text tags are removed when the asset loads
        uint32_t RichTextColor = 0;
    };

    static constexpr std::string_view DEFAULT_QONSOLE_PREFIX = "<color=\"orange\">[Qonsole]</color>";
    static constexpr bool DEFAULT_INCLUDE_CONTEXT = true;
    static constexpr engine::LogOption DEFAULT_LOG_LOGOPT = engine::LogOption::NoStacktrace;
    static constexpr bool DEFAULT_ASSERT_EXCEPTIONS = true;
    static constexpr bool DEFAULT_ASSERTIONS_IN_RELEASE = false;
    static constexpr engine::LogType DEFAULT_REACHED_LOGTYPE = engine::LogType::Warning;
    static constexpr engine::LogOption DEFAULT_REACHED_LOGOPT = engine::LogOption::None;
    static constexpr std::string_view DEFAULT_REACHED_MSG = "<b>Reached!</b>";
    static constexpr engine::LogType DEFAULT_ASSERT_LOGTYPE = engine::LogType::Assert;
    static constexpr engine::LogOption DEFAULT_ASSERT_LOGOPT = engine::LogOption::None;
    static constexpr std::string_view DEFAULT_ASSERT_MSG = "<b>Assertion failed!</b>";
    static constexpr int32_t DEFAULT_LOGONCE_MEMORY_SIZE = 256;

    // The asset's settings, with the defaults of construction.
    std::string m_QonsolePrefix{DEFAULT_QONSOLE_PREFIX};
    bool m_IncludeContextInMessages = DEFAULT_INCLUDE_CONTEXT;
    engine::LogOption m_LogStackTracePolicy = DEFAULT_LOG_LOGOPT;
    bool m_AssertionsRaiseExceptions = DEFAULT_ASSERT_EXCEPTIONS;
    bool m_ForceAssertionsInRelease = DEFAULT_ASSERTIONS_IN_RELEASE;  // has no effect
    LogFormatDef m_ReachedFormat{DEFAULT_REACHED_LOGTYPE, DEFAULT_REACHED_LOGOPT, std::string(DEFAULT_REACHED_MSG), 0};
    LogFormatDef m_AssertionFailedFormat{DEFAULT_ASSERT_LOGTYPE, DEFAULT_ASSERT_LOGOPT, std::string(DEFAULT_ASSERT_MSG),
                                         0};
    int32_t m_LogOnceMemorySize = DEFAULT_LOGONCE_MEMORY_SIZE;
    std::vector<QonsoleFilter> m_IgnoreFilters;

    Qonsole();
    ~Qonsole() override;

    // The asset's life: loaded (tags removed, filters compiled), enabled
    // (becomes current), disabled (stops being current), settings changed
    // and validated (cached texts dropped, filters compiled again).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate();

    // The current asset, or none.
    static engine::Ref<Qonsole> Current();

    // Channels. A context may be none; a destroyed one counts as none.
    static void Log(std::string_view msg, const LogContext& ctx = nullptr);
    static void Warn(std::string_view msg, const LogContext& ctx = nullptr);
    static void Error(std::string_view msg, const LogContext& ctx = nullptr);
    static void Reached(const LogContext& ctx = nullptr) { Reached({}, ctx); }
    static void Reached(std::string_view msg, const LogContext& ctx = nullptr);
    static void FailAssertion(std::string_view msg, const LogContext& ctx = nullptr);
    static void FailAssertionNoThrow(std::string_view msg, const LogContext& ctx = nullptr);
    // A caught and survived error: to the engine's exception log, unless
    // ignored or already reported (a FauxException).
    static void NFE(const std::exception_ptr& ex, const LogContext& ctx = nullptr);

    // Typed forms: "[TypeName] msg", without context.
    static void Log(const std::type_info& type, std::string_view msg) { Log(Typed(type, msg)); }
    static void Warn(const std::type_info& type, std::string_view msg) { Warn(Typed(type, msg)); }
    static void Error(const std::type_info& type, std::string_view msg) { Error(Typed(type, msg)); }
    static void Reached(const std::type_info& type, std::string_view msg) { Reached(Typed(type, msg)); }
    template <class T>
    static void Log(std::string_view msg) {
        Log(typeid(T), msg);
    }
    template <class T>
    static void Warn(std::string_view msg) {
        Warn(typeid(T), msg);
    }
    template <class T>
    static void Error(std::string_view msg) {
        Error(typeid(T), msg);
    }
    template <class T>
    static void Reached(std::string_view msg) {
        Reached(typeid(T), msg);
    }

    // Writes "PANIC! msg" as an error, then aborts the process.
    [[noreturn]] static void Panic(std::string_view msg, const LogContext& ctx);
    [[noreturn]] static void Panic(std::string_view msg);
    [[noreturn]] static void Panic(const LogContext& ctx) { Panic({}, ctx); }
    [[noreturn]] static void Panic(const std::type_info& type);
    template <class T>
    [[noreturn]] static void Panic() {
        Panic(typeid(T));
    }

    // Once-only forms: nothing when the (message, context) pair was seen before.
    static void LogOnce(std::string_view msg, const LogContext& ctx = nullptr);
    static void WarnOnce(std::string_view msg, const LogContext& ctx = nullptr);
    static void ErrorOnce(std::string_view msg, const LogContext& ctx = nullptr);
    static void ReachedOnce(const LogContext& ctx = nullptr);
    // True when the pair was seen within the once-only memory; else records it.
    static bool AlreadyLogged(std::string_view msg, const LogContext& ctx);

    // The loaded asset's prefix, or the default one (with its colour tags).
    static std::string Prefix();
    static void SetPrefix(std::string prefix);
    // True without an asset.
    static bool RaiseExceptions();
    static void SetRaiseExceptions(bool raise);

    // "Prefix Reached!" and "Prefix Assertion failed!", built once and cached.
    std::string ReachedMessage();
    std::string AssertMessage();

    void RecompileFilters();
    bool ShouldIgnore(engine::LogType type, std::string_view msg) const;
    std::pair<std::string, LogContext> FixupMessageContext(std::string_view msg, const LogContext& ctx) const;
    static std::string AppendContext(std::string_view msg, const engine::Object& ctx);

    // The runtime filter set: expression filters, then one folded type-only filter.
    std::shared_ptr<const std::vector<QonsoleFilter>> RuntimeFilters() const;

private:
    static std::string Typed(const std::type_info& type, std::string_view msg);
    void WriteChannel(engine::LogType type, engine::LogOption option, std::string_view msg, const LogContext& ctx);
    void WriteAssertion(std::string_view msg, const LogContext& ctx, bool mayThrow);

    mutable std::mutex m_CacheLock;
    std::string m_FormattedReachedMessage;  // empty: not built yet
    std::string m_FormattedAssertMessage;
    std::shared_ptr<const std::vector<QonsoleFilter>> m_RtIgnoreFilters;
};

}  // namespace Quellix::Ostrel
