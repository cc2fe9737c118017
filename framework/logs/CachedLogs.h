#pragma once
// A sender's spool: entries that could not be sent, one JSON file each in a
// folder of the persistent data folder, queued oldest first. Files outlive
// the process; a file is removed only when its entry was sent. An entry
// file that does not read is skipped for the run and stays on disk.
// Entries are written atomically. Main thread only.
//
// T is a record of the engine's JSON utility with Key(); it may have
// OnBeforeSerialize() (called before it is written) and OnAfterDeserialize()
// (after it is read; it may throw to refuse the entry).

#include "engine/files/File.h"
#include "engine/json/JsonUtility.h"
#include "framework/ambit/Log.h"
#include "framework/files/FileUtils.h"
#include "framework/files/ObjectSerializer.h"
#include "framework/files/Paths.h"
#include "framework/logs/SpoolFiles.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

namespace Quellix {

template <class TKey, class T>
class CachedLogs {
public:
    CachedLogs(std::string name, std::string directoryName)
        : Name(std::move(name)), _DirectoryName(std::move(directoryName)) {
        LoadLogs();
    }

    const std::string Name;

    // The oldest entry that reads (dropping the paths of those that do not), or none.
    std::optional<T> Peek() {
        while (!_LogPaths.empty()) {
            if (std::optional<T> entry = LoadLogFromFile(_LogPaths.front())) return entry;
            _LogPaths.pop_front();
        }
        return std::nullopt;
    }
    // The path of the entry Peek gave; empty when the queue is.
    std::string FrontPath() const { return _LogPaths.empty() ? std::string() : _LogPaths.front(); }

    // Takes the oldest path off the queue; when its file reads, deletes it and gives its entry.
    std::optional<T> Dequeue() {
        if (_LogPaths.empty()) return std::nullopt;
        const std::string path = std::move(_LogPaths.front());
        _LogPaths.pop_front();
        std::optional<T> entry = LoadLogFromFile(path);
        if (entry) FileUtils::Delete(path);
        return entry;
    }

    // The entry of `path` was sent: its path leaves the queue and its file the disk.
    void Remove(const std::string& path) {
        const auto found = std::find(_LogPaths.begin(), _LogPaths.end(), path);
        if (found != _LogPaths.end()) _LogPaths.erase(found);
        FileUtils::Delete(path);
    }

    // Writes the entry and queues it; a failed write is logged and the entry is lost.
    void Enqueue(T entry) {
        if constexpr (requires { entry.OnBeforeSerialize(); }) entry.OnBeforeSerialize();
        const std::string path = GenerateFilePath(entry);
        try {
            FileUtils::CreateDirectory(path);
            engine::File::Replace(path, engine::json::JsonUtility::ToJson(entry));
        } catch (const std::exception& error) {
            Log::Warning(Name, base::DescribeException(error));
            return;
        }
        _LogPaths.push_back(path);
    }

    void LoadLogs() {
        const std::vector<std::string> paths = SpoolFiles::List(GetCacheDirectory());
        _LogPaths.assign(paths.begin(), paths.end());
    }

    std::optional<T> LoadLogFromFile(const std::string& path) const {
        try {
            if (engine::File::Length(path) > SpoolFiles::MaxEntryBytes) {
                throw base::IOException("The entry file is larger than " + std::to_string(SpoolFiles::MaxEntryBytes) +
                                        " bytes.");
            }
            T entry = engine::json::JsonUtility::FromJson<T>(ObjectDeserializer::ReadFile(path));
            if constexpr (requires { entry.OnAfterDeserialize(); }) entry.OnAfterDeserialize();
            return entry;
        } catch (const std::exception& error) {
            Log::Warning(Name, base::DescribeException(error));
            return std::nullopt;
        }
    }

    std::string GetCacheDirectory() const { return Paths::Combine(FileUtils::GetRootDirectory(), _DirectoryName); }

    // The key's file; a name another entry holds (on disk or queued) gets a counter.
    std::string GenerateFilePath(const T& entry) const {
        return SpoolFiles::FreePath(GetCacheDirectory(), static_cast<std::int64_t>(entry.Key()),
                                    [this](const std::string& path) {
                                        return FileUtils::IsFileExist(path) ||
                                               std::find(_LogPaths.begin(), _LogPaths.end(), path) != _LogPaths.end();
                                    });
    }

    std::size_t Count() const { return _LogPaths.size(); }

private:
    std::deque<std::string> _LogPaths;
    const std::string _DirectoryName;
};

}  // namespace Quellix
