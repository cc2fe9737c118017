/*
 * Builds log entries and hands each one to the console and the receiver lists. The Write functions
 * converge on WriteWithStackTrace, which fills the entry and calls Deliver on the writing thread.
 * Deliver prints first, then calls the receivers; a per-thread nesting count ends the recursion
 * when receivers log in turn.
 */
#include "engine/log/LogService.h"

#include "base/Exceptions.h"
#include "engine/log/StackTrace.h"
#include "engine/object/Object.h"
#include "engine/runtime/MainThread.h"

#include <cstdio>

namespace engine {
namespace {

// If a receiver logs on every call, the entries written at nesting 0 to 3 reach the receivers; the
// one written at 4 is only printed, which ends the chain.
constexpr int kMaxNesting = 4;
thread_local int nesting = 0;

struct NestingScope {
    NestingScope() { ++nesting; }
    ~NestingScope() { --nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// Prints directly instead of calling Write, so a failing receiver is not called again with the
// report of its own failure.
void ReportReceiverFailure(const std::exception_ptr& error) {
    const std::string text = "Log receiver failed: " + base::DescribeException(error) + "\n";
    std::fputs(text.c_str(), stderr);
}

}  // namespace

// The engine:: qualifier is needed: the bare name would find this member and recurse without end.
bool LogService::IsMainThread() { return engine::IsMainThread(); }

void LogService::Write(LogType type, LogOption option, std::string_view message, const Object* context) {
    // Past this function and the facade that called it.
    WriteWithStackTrace(type, message,
                        option == LogOption::None && capturesStackTrace(type) ? CaptureStackTrace(2) : std::string(),
                        context);
}

void LogService::WriteWithStackTrace(LogType type, std::string_view message, std::string stackTrace,
                                     const Object* context) {
    LogEntry entry;
    entry.type = type;
    entry.message = std::string(message);
    entry.stackTrace = std::move(stackTrace);
    if (context != nullptr) entry.context = Ref<const Object>(context);
    Deliver(entry);
}

void LogService::WriteException(const std::exception_ptr& error, const Object* context) {
    Write(LogType::Exception, LogOption::None, ExceptionText(error), context);
}

std::string LogService::ExceptionText(const std::exception_ptr& error) {
    return error ? base::DescribeException(error) : std::string("Exception: (none)");
}

void LogService::Deliver(const LogEntry& entry) {
    if (consoleEnabled()) ToConsole(entry);
    if (nesting >= kMaxNesting) return;
    const NestingScope scope;
    if (IsMainThread()) {
        // Each list has its own try block, so an exception from one list still lets the next ones
        // run.
        try {
            messageReceived_.Invoke(entry.message, entry.stackTrace, entry.type);
        } catch (...) {
            ReportReceiverFailure(std::current_exception());
        }
        try {
            entryLogged_.Invoke(entry);
        } catch (...) {
            ReportReceiverFailure(std::current_exception());
        }
    }
    try {
        messageReceivedThreaded_.Invoke(entry.message, entry.stackTrace, entry.type);
    } catch (...) {
        ReportReceiverFailure(std::current_exception());
    }
}

std::string LogService::ConsoleText(const LogEntry& entry) {
    std::string text;
    // Exception entries go without a prefix because their text already starts with the exception's
    // type name.
    if (entry.type != LogType::Log && entry.type != LogType::Exception) {
        text += LogTypeName(entry.type);
        text += ": ";
    }
    text += entry.message;
    text += '\n';
    if (!entry.stackTrace.empty()) {
        text += entry.stackTrace;
        // Traces may or may not end in a newline; either way the output ends with exactly one
        // added or kept.
        if (entry.stackTrace.back() != '\n') text += '\n';
    }
    return text;
}

void LogService::ToConsole(const LogEntry& entry) {
    // The text is built before locking, so the mutex is held only for the output.
    const std::string text = ConsoleText(entry);
    const std::lock_guard lock(consoleMutex_);
    std::fputs(text.c_str(), stderr);
}

}  // namespace engine
