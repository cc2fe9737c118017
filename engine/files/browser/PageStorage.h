#pragma once
// The page's persistent data folder on the browser's IndexedDB: mounted
// through emscripten's IndexedDB file system and loaded with what an earlier
// visit stored, before the engine starts. From then on the engine flushes
// every change (StorageSync.h). A load that fails (no IndexedDB, a private
// window, no answer in `seconds`) leaves the folder empty, logs a warning and
// keeps nothing of this visit; it never holds the start back for longer.

#include <filesystem>
#include <functional>

namespace engine {

class LogService;

// `loaded` runs once, from the page's event loop, when the folder is ready.
void LoadPersistentFolder(const std::filesystem::path& folder, LogService& log, std::function<void()> loaded,
                          double seconds = 10.0);

// Whether every change under the loaded `folder` is stored: none waiting,
// none in flight (a failed flush leaves its changes waiting).
bool PersistentFolderStored(const std::filesystem::path& folder);

}  // namespace engine
