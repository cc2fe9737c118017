/*
 * Appends the engine's log messages to a file in the persistent data folder and can open a log
 * viewer scene on errors. Initialize subscribes to the threaded log event and prepares the file;
 * from then on OnThreadedMessage formats and writes each entry under `_syncObject`. Work that may
 * log again on the same thread is put off until the lock is released, since its entry returns to
 * this handler.
 */
#include "game/frame/logging/MobileLogHandler.h"

#include "base/DateTime.h"
#include "engine/application/ApplicationState.h"
#include "engine/files/FileService.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/ClockService.h"
#include "game/frame/threading/DispatchGate.h"

#include <cctype>
#include <exception>

namespace DravEngine::Helpers {
namespace {

// Indexed by the numeric value of engine::LogType, so the order must match that enumeration.
constexpr std::string_view kTypeNames[] = {"ERROR", "ASSERT", "WARNING", "LOG", "EXCEPTION"};

bool IsBlank(std::string_view text) {
    for (const char c : text) {
        // The cast matters because isspace is undefined for negative values, which bytes of
        // non-ASCII text can have as plain char.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

MobileLogHandler::MobileLogHandler(engine::Engine& engine, LevelQueue levelQueue)
    : engine_(engine), files_(engine.files()), levelQueue_(std::move(levelQueue)) {}

MobileLogHandler::~MobileLogHandler() {
    if (registered_) engine_.log().messageReceivedThreaded().Remove(this, &MobileLogHandler::OnThreadedMessage);
}

void MobileLogHandler::Initialize() {
    // A repeated Initialize does not subscribe twice, which would write each entry twice, but it
    // does check the size and write the session marker again.
    if (!registered_) {
        engine_.log().messageReceivedThreaded().Add(this, &MobileLogHandler::OnThreadedMessage);
        registered_ = true;
    }
    std::exception_ptr failure;
    {
        const std::lock_guard lock(_syncObject);
        _logPath = std::filesystem::path(engine_.application().persistentDataPath()) / kFileName;
        try {
            // The size is checked only here, so the file can grow past the limit during a session;
            // a file of exactly kMaxFileBytes is kept.
            if (files_.Exists(_logPath) && static_cast<std::uint64_t>(files_.Length(_logPath)) > kMaxFileBytes) {
                files_.Delete(_logPath);
            }
            Append(std::string(kSessionMarker) + "\n\n");
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Logged without the lock: the entry comes back through this sink.
    if (failure) engine_.log().WriteException(failure);
}

// Builds "WARNING | time | low memory" and a line end, followed by the stack trace if it is not
// blank; a type outside the table is labelled LOG.
std::string MobileLogHandler::FormatEntry(std::string_view condition, std::string_view stackTrace, engine::LogType type,
                                          std::string_view utcTime) {
    const auto index = static_cast<std::size_t>(type);
    std::string entry(index < std::size(kTypeNames) ? kTypeNames[index] : std::string_view("LOG"));
    entry += " | ";
    entry += utcTime;
    entry += " | ";
    entry += condition;
    entry += '\n';
    if (!IsBlank(stackTrace)) entry += stackTrace;
    return entry;
}

void MobileLogHandler::OnThreadedMessage(const std::string& condition, const std::string& stackTrace,
                                         engine::LogType type) {
    std::exception_ptr failure;
    bool openViewer = false;
    {
        const std::lock_guard lock(_syncObject);
        // Messages that arrive between subscribing and the setting of the path in Initialize are
        // dropped.
        if (_logPath.empty()) return;
        const std::string time = engine_.clock().UtcNow().ToString("MM/dd/yyyy HH:mm:ss");
        try {
            Append(FormatEntry(condition, stackTrace, type, time));
        } catch (...) {
            // Held back rather than thrown here, so that a failed write does not stop the viewer
            // from opening.
            failure = std::current_exception();
        }
        openViewer = useInternalLogReader_ && (type == engine::LogType::Error || type == engine::LogType::Exception);
        // Off the main thread the request is only queued, so it may stay under the lock.
        if (openViewer && !engine::IsMainThread()) {
            openViewer = false;
            if (levelQueue_) {
                // Both the function and the queue it returns may be missing; the viewer request is
                // then dropped, while the entry is still written.
                if (const auto queue = levelQueue_()) queue->Dispatch([] { LoadViewer(); });
            }
        }
    }
    // The scene load may log, and that entry comes back here.
    if (openViewer) LoadViewer();
    if (failure) std::rethrow_exception(failure);
}

// Every "\n"-separated piece of the entry is a line of its own, so the entry gets one line end more.
void MobileLogHandler::Append(std::string_view entry) {
    // Callers hold `_syncObject`, and text and line end go out in one call, so entries from
    // different threads do not mix.
    std::string lines(entry);
    lines.push_back('\n');
    files_.AppendAllText(_logPath, lines);
}

void MobileLogHandler::LoadViewer() {
    engine::SceneManager::LoadScene(kLogReaderSceneName, engine::LoadSceneMode::Single);
}

std::vector<std::string> MobileLogHandler::ReadLog() const {
    if (!files_.Exists(_logPath)) return {"Log file is empty"};
    const std::string text = files_.ReadAllText(_logPath);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Blank lines are kept, but a final line end adds no extra one: "a\n\nb\n" gives "a", "" and
    // "b". An existing file with no text gives an empty list, not the message above.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace DravEngine::Helpers
