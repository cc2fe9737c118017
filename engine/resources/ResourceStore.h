#pragma once
// The resource registry over the resource folder (assets/). Resources are
// found by their path below it without extension, loaded once and kept:
//  - TextAsset: text files;
//  - data assets (ScriptableObject types): ".asset" JSON files through the
//    field table of the type the file names in "$type" (DataAssetTypes),
//    else of the type asked for; one asset per path, whatever type is asked
//    (another type reads as none). Their fields may reference other data
//    assets and templates by path (AssetReference.h);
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
#include "engine/object/InstanceIds.h"
#include "engine/object/ObjectSystem.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"
#include "engine/resources/DataAssetTypes.h"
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
    // The engine it loads for: a resource kind reaches its services through it.
    Engine& engine() { return engine_; }
    // The first existing file of path + extension, in the order given.
    std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                  std::span<const std::string_view> extensions) const;
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    template <class T>
    Ref<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, Object>) {
            return Ref<T>(LoadAnyKind(path));
        } else if constexpr (std::is_same_v<T, Template>) {
            return Ref<T>(FindTemplate(path));
        } else if constexpr (std::is_base_of_v<Component, T>) {
            Template* found = FindTemplate(path);
            return found != nullptr ? Ref<T>(found->asset().GetComponent<T>()) : Ref<T>();
        } else if constexpr (std::is_base_of_v<ScriptableObject, T>) {
            return Ref<T>(dynamic_cast<T*>(LoadData(path, &MakeAs<T>)));
        } else {
            const Key key{std::type_index(typeid(T)), std::string(path)};
            if (const auto it = cache_.find(key); it != cache_.end()) return Ref<T>(static_cast<T*>(it->second));
            std::unique_ptr<T> loaded;
            {
                const instance_ids::AssetScope scope;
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

    DataAssetTypes& types() { return types_; }
    // Where asset references in JSON are resolved: the store reading on this
    // thread (Reading), else the store of the engine made on this thread.
    static ResourceStore* Resolving();
    // While alive, references in JSON read on this thread resolve through `store`.
    class Reading {
    public:
        explicit Reading(ResourceStore& store);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        ResourceStore* outer_;
    };
    // How JSON refers to `object`: a data asset's or text file's path, a template's name, else "".
    static std::string ReferenceTo(const Object* object);

    // A new data asset with the fields of `original` (ScriptableObject::Instantiate).
    template <class T>
    Ref<T> CloneData(const T& original) {
        std::unique_ptr<ScriptableObject> made;
        if (const DataAssetTypes::Entry* type = types_.Of(original)) {
            made = type->make();
            const std::string text = type->write(original);
            const Reading reading(*this);
            type->read(json::detail::ParseEngineObject(text), *made);
        } else if constexpr (json::Record<T> && std::is_default_constructible_v<T>) {
            if (typeid(original) == typeid(T)) {
                auto copy = std::make_unique<T>();
                const Reading reading(*this);
                json::JsonUtility::FromJsonOverwrite(json::JsonUtility::ToJson(original), *copy);
                made = std::move(copy);
            }
        }
        if (made == nullptr) {
            log().Write(LogType::Error, LogOption::None,
                        "The data asset '" + original.name() + "' is of a type that cannot be cloned.", &original);
            return {};
        }
        made->SetName(original.name() + "(Clone)");
        T* const typed = dynamic_cast<T*>(made.get());
        Adopt(std::move(made));
        return Ref<T>(typed);
    }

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
        return T::LoadResource(*this, path);
    }

    // The type asked for, when the file names none: made and read through T's table.
    struct Made {
        std::unique_ptr<ScriptableObject> asset;
        std::function<void(const json::Node&, ScriptableObject&)> read;
    };
    using MakeData = Made (*)();
    template <class T>
    static Made MakeAs() {
        if constexpr (json::Record<T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            return {std::make_unique<T>(), [](const json::Node& node, ScriptableObject& asset) {
                        json::detail::EngineReader().Populate(node, static_cast<T&>(asset));
                    }};
        } else {
            return {};
        }
    }
    // Loads (once) the data asset at `path`; nullptr when missing or unreadable.
    ScriptableObject* LoadData(std::string_view path, MakeData makeAsked);
    // The data asset at `path`, else the template of that name.
    Object* LoadAnyKind(std::string_view path);

    ObjectSystem& objects();
    LogService& log();
    void Release(Object& asset);
    // Awake, then OnEnable.
    void Wake(ScriptableObject& data);

    Engine& engine_;
    std::filesystem::path root_;
    std::vector<std::unique_ptr<Object>> owned_;
    std::map<Key, Object*> cache_;
    std::map<std::string, ScriptableObject*, std::less<>> data_;
    DataAssetTypes types_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::vector<std::function<void()>> preloads_;
};

template <class T>
Ref<T> ScriptableObject::Instantiate(const T& original) {
    return Engine::Current().resources().CloneData(original);
}

template <class T>
Ref<T> ScriptableObject::CreateInstance() {
    auto made = std::make_unique<T>();
    T& asset = *made;
    Engine::Current().resources().Adopt(std::move(made));
    return Ref<T>(&asset);
}

}  // namespace engine
