/*
 * Writes text to files, reads it back and fills data assets from JSON. A write takes the mutex of
 * its path, makes the parent folder and then writes; the asynchronous form runs the same function
 * through a Future. The reading side lets errors reach the caller.
 */
#include "framework/files/ObjectSerializer.h"

#include "base/Exceptions.h"
#include "base/Guarded.h"
#include "engine/files/File.h"
#include "engine/log/Debug.h"
#include "engine/runtime/Engine.h"
#include "framework/files/FileUtils.h"

#include <map>
#include <mutex>

namespace Quellix {
namespace {

// One writer per path at a time, across threads.
std::shared_ptr<std::mutex> PathLock(const std::string& path) {
    using Table = std::map<std::string, std::weak_ptr<std::mutex>>;
    // The table holds weak pointers, so a mutex lives only while some writer holds or waits for
    // it. The key is the path's text, so writers share a lock only when they spell the path alike.
    static base::Guarded<Table> locks;
    return locks.Update([&](Table& table) {
        // Finding and creating must be one step under the table's guard, or two threads could each
        // make a mutex for the same path.
        std::weak_ptr<std::mutex>& slot = table[path];
        std::shared_ptr<std::mutex> held = slot.lock();
        if (!held) {
            held = std::make_shared<std::mutex>();
            slot = held;
        }
        return held;
    });
}

}  // namespace

bool ObjectSerializer::WriteText(const std::string& path, std::string_view text, bool atomic) {
    try {
        // Declared before the guard so that the mutex outlives it: locals are destroyed in reverse
        // order, which unlocks first.
        const std::shared_ptr<std::mutex> pathLock = PathLock(path);
        const std::lock_guard turn(*pathLock);
        FileUtils::CreateDirectory(path);
        if (atomic) {
            engine::File::Replace(path, text);
        } else {
            engine::File::WriteAllText(path, text);
        }
        return true;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
        return false;
    }
}

std::shared_ptr<Future<bool>> ObjectSerializer::WriteTextAsync(std::string path, std::string text, bool atomic) {
    auto future = Future<bool>::Make();
    future->Process([path = std::move(path), text = std::move(text), atomic] { return WriteText(path, text, atomic); });
    return future;
}

std::string ObjectDeserializer::ReadFile(const std::string& path) { return engine::File::ReadAllText(path); }

void ObjectDeserializer::OverwriteAsset(std::string_view json, engine::ScriptableObject& asset) {
    const engine::DataAssetTypes::Entry* const type = engine::Engine::Current().resources().types().Of(asset);
    if (type == nullptr) {
        throw base::InvalidOperationException("The data asset '" + asset.name() +
                                              "' is of a type that is not registered.");
    }
    type->overwrite(json, asset, engine::json::JsonReadMode::Configuration);
}

}  // namespace Quellix
