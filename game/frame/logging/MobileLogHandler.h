#pragma once
// Copies every entry of the engine log, from whatever thread, into "log.txt"
// in the persistent data folder: "TYPE | MM/dd/yyyy HH:mm:ss | text", one
// line per "\n"-separated piece, then the stack trace when it is not blank.
// Each start appends the marker line and two empty lines; a file above
// 25 MiB at start is deleted first. One lock covers formatting, writing and
// the viewer request, so entries never interleave.
//
// A write that fails is thrown out of the receiver after the lock is let go
// (the engine reports a throwing receiver on standard error, so the failure
// never comes back into this sink). With the viewer switched on, an error or
// exception opens "_LogReader": at once on the main thread, from other
// threads through the bound level's queue, and not at all without one.

#include "engine/log/LogType.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class FileService;
}  // namespace engine

namespace DravEngine::Threading {
class DispatchGate;
}

namespace DravEngine::Helpers {

class MobileLogHandler {
public:
    static constexpr std::string_view kFileName = "log.txt";
    static constexpr std::uint64_t kMaxFileBytes = 26'214'400;
    static constexpr std::string_view kLogReaderSceneName = "_LogReader";
    static constexpr std::string_view kSessionMarker = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> NEW SESSION STARTED";

    // The bound level's main-thread queue, asked from any thread (none without a level).
    using LevelQueue = std::function<std::shared_ptr<Threading::DispatchGate>()>;

    MobileLogHandler(engine::Engine& engine, LevelQueue levelQueue);
    ~MobileLogHandler();
    MobileLogHandler(const MobileLogHandler&) = delete;
    MobileLogHandler& operator=(const MobileLogHandler&) = delete;

    bool UseInternalLogReader() const { return useInternalLogReader_; }
    void SetUseInternalLogReader(bool use) { useInternalLogReader_ = use; }

    // Registers the receiver, checks the size and writes the start marker.
    void Initialize();
    // The file's lines; the one line "Log file is empty" when there is no file.
    std::vector<std::string> ReadLog() const;
    const std::filesystem::path& LogPath() const { return _logPath; }

    // The entry as the file holds it (the time in UTC).
    static std::string FormatEntry(std::string_view condition, std::string_view stackTrace, engine::LogType type,
                                   std::string_view utcTime);

private:
    void OnThreadedMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    void Append(std::string_view entry);
    static void LoadViewer();

    engine::Engine& engine_;
    engine::FileService& files_;
    std::filesystem::path _logPath;
    std::atomic<bool> useInternalLogReader_{false};
    LevelQueue levelQueue_;
    bool registered_ = false;
    std::mutex _syncObject;
};

}  // namespace DravEngine::Helpers
