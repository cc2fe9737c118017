#pragma once
// The engine log. Entries may be written on any thread. Each entry goes to:
//  - the console (standard error), unless the console switch is off;
//  - the main-thread receivers, when it was written on the main thread;
//  - the threaded receivers, on the thread that wrote it.
// The console switch silences output only: receivers get every entry.
// A receiver that throws is reported on the console and does not stop the
// entry; an entry written from inside a receiver is delivered as usual, up to
// a small nesting depth (deeper ones go to the console only).

#include "base/Event.h"
#include "engine/log/LockedEvent.h"
#include "engine/log/LogEntry.h"
#include "engine/log/LogType.h"

#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class Object;

class LogService {
public:
    // condition (the text), stack trace, type: the receivers' arguments.
    using MainThreadReceivers = base::Event<const std::string&, const std::string&, LogType>;
    using ThreadedReceivers = LockedEvent<const std::string&, const std::string&, LogType>;
    using EntryObservers = base::Event<const LogEntry&>;

    LogService() = default;

    // With LogOption::None an entry of a type whose capture is on carries the
    // native call stack (Error, Assert and Exception by default).
    void Write(LogType type, LogOption option, std::string_view message, const Object* context = nullptr);
    // With the caller's own stack trace (a managed or remote one).
    void WriteWithStackTrace(LogType type, std::string_view message, std::string stackTrace,
                             const Object* context = nullptr);
    bool capturesStackTrace(LogType type) const {
        return capture_[static_cast<std::size_t>(type)].load(std::memory_order_relaxed);
    }
    void SetStackTraceCapture(LogType type, bool capture) {
        capture_[static_cast<std::size_t>(type)].store(capture, std::memory_order_relaxed);
    }
    // "TypeName: message" of the exception, as an Exception entry.
    void WriteException(const std::exception_ptr& error, const Object* context = nullptr);

    bool consoleEnabled() const { return consoleEnabled_.load(std::memory_order_relaxed); }
    void SetConsoleEnabled(bool enabled) { consoleEnabled_.store(enabled, std::memory_order_relaxed); }

    MainThreadReceivers& messageReceived() { return messageReceived_; }
    ThreadedReceivers& messageReceivedThreaded() { return messageReceivedThreaded_; }
    // Main thread: the whole entry, context object included.
    EntryObservers& entryLogged() { return entryLogged_; }

    // The engine's main-thread identity (MainThread.h).
    static bool IsMainThread();

    // The console line of an entry: "Warning: text" and the like (plain
    // entries without a prefix), then the stack trace on the following lines.
    static std::string ConsoleText(const LogEntry& entry);
    // "TypeName: message" of an exception.
    static std::string ExceptionText(const std::exception_ptr& error);

private:
    void Deliver(const LogEntry& entry);
    void ToConsole(const LogEntry& entry);

    std::atomic<bool> consoleEnabled_{true};
    // By LogType value: Error, Assert, Warning, Log, Exception.
    std::array<std::atomic<bool>, 5> capture_{true, true, false, false, true};
    std::mutex consoleMutex_;
    MainThreadReceivers messageReceived_;
    ThreadedReceivers messageReceivedThreaded_;
    EntryObservers entryLogged_;
};

}  // namespace engine
