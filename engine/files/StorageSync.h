#pragma once
// Keeps the persistent data folder where the next run finds it. On the
// desktop the folder is on disk and needs nothing. In the page it lives in
// memory, on emscripten's IndexedDB file system (see
// browser/PageStorage.h): each change made through the engine's file calls
// is followed by a flush of what changed into IndexedDB, coalesced, at most
// one in flight, also when the page is hidden or goes. A flush is one
// IndexedDB transaction, so a reload or a closed tab leaves each file's old
// or new content; only changes not yet flushed may be lost. A flush that
// fails is logged with the file error of its kind (a full quota as a full
// disk) and tried again at the next change. The temporary folder stays in
// memory.

#include <filesystem>
#include <memory>

namespace engine {

class LogService;

class StorageSync {
public:
    virtual ~StorageSync() = default;
    // A file or folder at `path` changed (paths outside the folder are ignored).
    virtual void Changed(const char* path) = 0;
};

// None where the folder needs nothing (the desktop build).
std::unique_ptr<StorageSync> MakeStorageSync(const std::filesystem::path& folder, LogService& log);

}  // namespace engine
