#pragma once
// The data asset types a resource file may name: a file whose "$type" member
// names a registered type is made as that type and read through its field
// table, so that a field of a base type (Ref<Feature>) holds the derived
// asset the file describes. One registry per resource store, filled at load
// time (a load-time hook of the subsystem-registration stage):
//
//   store.types().Register<ServerTimeFeature>("ServerTimeFeature");

#include "engine/json/JsonUtility.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Complete where Register is used (ScriptableObject.h ends by including the store, which includes this).
class ScriptableObject;

class DataAssetTypes {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<ScriptableObject>()> make;
        // Fills an asset of the type from a JSON object.
        std::function<void(const json::Node&, ScriptableObject&)> read;
        std::function<std::string(const ScriptableObject&)> write;
        // JsonUtility::FromJsonOverwrite of an asset of the type, in the given mode.
        std::function<void(std::string_view, ScriptableObject&, json::JsonReadMode)> overwrite;
    };

    // A name registered twice throws base::ArgumentException.
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<ScriptableObject, T> && json::Record<T>,
                      "a data asset type derives from ScriptableObject and has a field table");
        Add(std::type_index(typeid(T)),
            Entry{std::move(name), [] { return std::unique_ptr<ScriptableObject>(std::make_unique<T>()); },
                  [](const json::Node& node, ScriptableObject& asset) {
                      json::detail::EngineReader().Populate(node, static_cast<T&>(asset));
                  },
                  [](const ScriptableObject& asset) { return json::JsonUtility::ToJson(static_cast<const T&>(asset)); },
                  [](std::string_view text, ScriptableObject& asset, json::JsonReadMode mode) {
                      json::JsonUtility::FromJsonOverwrite(text, static_cast<T&>(asset), mode);
                  }});
    }

    const Entry* Find(std::string_view name) const;
    // By the asset's own (most derived) type.
    const Entry* Of(const ScriptableObject& asset) const;

private:
    void Add(std::type_index type, Entry entry);

    std::map<std::string, std::type_index, std::less<>> byName_;
    std::map<std::type_index, Entry> byType_;
};

}  // namespace engine
