/*
 * Starts loading the saved folder through the page's storage functions and continues in a
 * callback. The caller's function travels there in a heap-allocated Load, and runs after success
 * and failure alike, so startup goes on either way. The log is held by pointer and must live until
 * then.
 */
#include "engine/files/browser/PageStorage.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/log/LogService.h"

extern "C" {
void vornak_storage_load(const char* folder, double seconds, void (*loaded)(char* error, void* user), void* user);
int vornak_storage_stored(const char* folder);
}

namespace engine {

namespace {

struct Load {
    std::filesystem::path folder;
    LogService* log = nullptr;
    std::function<void()> loaded;
};

void Loaded(char* error, void* user) {
    // Takes back the ownership given up by release() below, so a second call with the same `user`
    // would free it twice.
    const std::unique_ptr<Load> load(static_cast<Load*>(user));
    if (error != nullptr) {
        // Copied before the buffer is freed, as the message still needs it.
        const std::string reason = error;
        std::free(error);
        load->log->Write(LogType::Warning, LogOption::None,
                         "The saved files of the page could not be loaded from the browser's storage (" + reason +
                             "): it starts with an empty folder, and keeps nothing of this visit.");
    }
    load->loaded();
}

}  // namespace

void LoadPersistentFolder(const std::filesystem::path& folder, LogService& log, std::function<void()> loaded,
                          double seconds) {
    auto load = std::make_unique<Load>(Load{folder, &log, std::move(loaded)});
    const std::string path = folder.string();
    vornak_storage_load(path.c_str(), seconds, &Loaded, load.release());
}

bool PersistentFolderStored(const std::filesystem::path& folder) {
    return vornak_storage_stored(folder.string().c_str()) != 0;
}

}  // namespace engine
