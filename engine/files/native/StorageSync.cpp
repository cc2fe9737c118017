#include "engine/files/StorageSync.h"

namespace engine {

// The folder is on disk: what the file calls wrote is kept.
std::unique_ptr<StorageSync> MakeStorageSync(const std::filesystem::path& /*folder*/, LogService& /*log*/) {
    return nullptr;
}

}  // namespace engine
