#pragma once
// Text and object writers. An atomic write replaces the file through the
// engine's atomic replace (a temporary file of its own beside the target,
// flushed, renamed over it, folder flushed), so a crash leaves the old or the
// new content; writes of one path take turns. Writes never throw: a failure
// is logged as an exception and gives false.

#include "engine/json/JsonUtility.h"
#include "engine/resources/ScriptableObject.h"
#include "framework/threading/Future.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quellix {

class ObjectSerializer {
public:
    static bool WriteText(const std::string& path, std::string_view text, bool atomic);
    template <class T>
    static bool Serialize(const std::string& path, const T& anObject, bool atomic) {
        return WriteText(path, engine::json::JsonUtility::ToJson(anObject), atomic);
    }
    // WriteText on a worker; the future's value is its result.
    static std::shared_ptr<Future<bool>> WriteTextAsync(std::string path, std::string text, bool atomic);
};

class ObjectDeserializer {
public:
    // The whole file as UTF-8; failures throw.
    static std::string ReadFile(const std::string& path);
    template <class T>
    static T Deserialize(const std::string& path) {
        return engine::json::JsonUtility::FromJson<T>(ReadFile(path));
    }
    // Empty text gives T's default without reaching the JSON reader.
    template <class T>
    static T DeserializeObjectFromJson(std::string_view json) {
        if (json.empty()) return T{};
        return engine::json::JsonUtility::FromJson<T>(json);
    }
    template <class T>
    static void DeserializeAsset(const std::string& path, T& asset) {
        engine::json::JsonUtility::FromJsonOverwrite(ReadFile(path), asset);
    }
    // Overwrites a data asset through the field table of its own type (as
    // registered in the running engine's DataAssetTypes) in the configuration
    // mode, where texts read into number and boolean fields. A type that is
    // not registered throws base::InvalidOperationException, malformed text
    // base::JsonException.
    static void OverwriteAsset(std::string_view json, engine::ScriptableObject& asset);
};

}  // namespace Quellix
