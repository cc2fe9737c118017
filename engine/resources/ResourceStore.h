#pragma once
// The resource registry over the resource folder (assets/). Resources are
// found by their path below it without extension, loaded once and kept:
//  - TextAsset: text files;
//  - data assets (ScriptableObject types): ".asset" JSON files through the
//    type's field table;
//  - templates: factories registered by name (Template), and the
//    components of a template's own object (Load<SomeComponent>("GameConfig"));
//  - any other object type T that offers
//    static std::unique_ptr<T> LoadResource(ResourceStore&, std::string_view path),
//    which is how the later layers add sprites, sounds, fonts and animator graphs.
// A missing resource gives an empty Ref. Paths that leave the folder
// (absolute, or with "..") find nothing.

#include "engine/json/JsonUtility.h"
#include "engine/log/LogService.h"
#include "engine/object/Component.h"
#include "engine/object/HookCall.h"
#include "engine/object/ObjectSystem.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/runtime/Engine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class ResourceStore {
public:
    ResourceStore(Engine& engine, std::filesystem::path root);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The first existing file of path + extension, in the order given.
    std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                  std::span<const std::string_view> extensions) const;
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    template <class T>
    Ref<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, Template>) {
            return Ref<T>(FindTemplate(path));
        } else if constexpr (std::is_base_of_v<Component, T>) {
            Template* found = FindTemplate(path);
            return found != nullptr ? Ref<T>(found->asset().GetComponent<T>()) : Ref<T>();
        } else {
            const Key key{std::type_index(typeid(T)), std::string(path)};
            if (const auto it = cache_.find(key); it != cache_.end()) return Ref<T>(static_cast<T*>(it->second));
            std::unique_ptr<T> loaded;
            {
                const ObjectSystem::AssetScope scope(objects());
                loaded = LoadNew<T>(path);
            }
            if (loaded == nullptr) return {};
            T& asset = *loaded;
            cache_.emplace(key, &asset);
            Adopt(std::move(loaded));
            return Ref<T>(&asset);
        }
    }

    // Keeps an asset made at run time (its Awake and OnEnable run now).
    void Adopt(std::unique_ptr<Object> asset);

    // A second template of the same name throws base::ArgumentException.
    // The root of its instances gets a transform made by `makeTransform` (none: a Transform).
    Template& RegisterTemplate(std::string name, Template::Factory factory, TransformMaker makeTransform = nullptr);
    Template* FindTemplate(std::string_view name) const;

    // Loaded at launch, in the order added, before the code-loaded hooks.
    template <class T>
    void AddPreloaded(std::string path) {
        preloads_.push_back([this, path = std::move(path)] {
            if (!Load<T>(path)) {
                log().Write(LogType::Warning, LogOption::None, "Preloaded asset '" + path + "' was not found.");
            }
        });
    }
    void LoadPreloaded();

    // Destroys an asset of the store (hooks included); nothing for others.
    void DestroyAsset(Object& asset);
    // Quitting: OnDisable and OnDestroy of every data asset, then frees all.
    void UnloadAll();
    // Frees everything without hooks.
    void Clear();

private:
    struct Key {
        std::type_index type;
        std::string path;
        bool operator<(const Key& other) const {
            if (type != other.type) return type < other.type;
            return path < other.path;
        }
    };

    template <class T>
    std::unique_ptr<T> LoadNew(std::string_view path) {
        if constexpr (std::is_base_of_v<ScriptableObject, T>) {
            static_assert(json::Record<T>, "a data asset type needs a field table");
            const auto file = FindFile(path, std::span<const std::string_view>(&ScriptableObject::kExtension, 1));
            if (!file) return nullptr;
            const std::optional<std::string> text = ReadFile(*file);
            if (!text) return nullptr;
            auto asset = std::make_unique<T>();
            try {
                json::JsonUtility::FromJsonOverwrite(*text, *asset);
            } catch (...) {
                log().Write(LogType::Error, LogOption::None,
                            "Data asset '" + std::string(path) + "' could not be read: " +
                                LogService::ExceptionText(std::current_exception()));
                return nullptr;
            }
            asset->SetName(file->stem().string());
            return asset;
        } else {
            return T::LoadResource(*this, path);
        }
    }

    ObjectSystem& objects();
    LogService& log();
    void Release(Object& asset);

    Engine& engine_;
    std::filesystem::path root_;
    std::vector<std::unique_ptr<Object>> owned_;
    std::map<Key, Object*> cache_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::vector<std::function<void()>> preloads_;
};

template <class T>
Ref<T> ScriptableObject::CreateInstance() {
    auto made = std::make_unique<T>();
    T& asset = *made;
    Engine::Current().resources().Adopt(std::move(made));
    return Ref<T>(&asset);
}

}  // namespace engine
