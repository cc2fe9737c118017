// The page's side of the persistent folder's flushes (PageStorage.js does
// the flushing): every change goes to the page's storage at once, which
// flushes it unless the folder was never loaded from IndexedDB; a failed
// flush comes back here to be logged.

#include "engine/files/StorageSync.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "engine/files/FileFailure.h"
#include "engine/log/LogService.h"

extern "C" {
void vornak_storage_watch(const char* folder, void (*failed)(int id, int quota, char* name), int id);
void vornak_storage_unwatch(const char* folder);
void vornak_storage_changed(const char* path);
}

namespace engine {

namespace {

class PageStorageSync;

// Every watcher of the page by id: a failure reported after its engine is gone finds nothing.
std::map<int, PageStorageSync*>& Live() {
    static std::map<int, PageStorageSync*> live;
    return live;
}

// The text the file error of the failure's kind carries ("Disk full. Path ..." for a full quota).
std::string FailureText(int code, const std::filesystem::path& folder) {
    try {
        RaiseFileError(code, folder, "could not save");
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class PageStorageSync final : public StorageSync {
public:
    PageStorageSync(std::filesystem::path folder, LogService& log) : folder_(std::move(folder)), log_(log) {
        static int next = 1;
        id_ = next++;
        Live().emplace(id_, this);
        vornak_storage_watch(folder_.c_str(), &Failed, id_);
    }

    ~PageStorageSync() override {
        vornak_storage_unwatch(folder_.c_str());
        Live().erase(id_);
    }

    void Changed(const char* path) override { vornak_storage_changed(path); }

private:
    static void Failed(int id, int quota, char* name) {
        const std::string reason = name != nullptr ? name : "";
        std::free(name);
        const auto found = Live().find(id);
        if (found == Live().end()) return;
        PageStorageSync& sync = *found->second;
        sync.log_.Write(LogType::Error, LogOption::None,
                        "The persistent data folder could not be saved in the browser's storage (" + reason +
                            "); it is tried again at the next change. " +
                            FailureText(quota != 0 ? ENOSPC : EIO, sync.folder_));
    }

    const std::filesystem::path folder_;
    LogService& log_;
    int id_ = 0;
};

}  // namespace

std::unique_ptr<StorageSync> MakeStorageSync(const std::filesystem::path& folder, LogService& log) {
    return std::make_unique<PageStorageSync>(folder, log);
}

}  // namespace engine
