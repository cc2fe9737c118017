/*
 * Finds, makes, keeps and frees resources. owned_ and templates_ hold the objects, while cache_
 * and data_ are raw-pointer indexes into owned_, so an index entry must not outlast its object. A
 * data asset goes from file text to JSON, to an empty object, into the indexes, through field
 * reading and last to its hooks. Field reading can re-enter the store for referenced assets,
 * through the store that Reading sets for the thread. DestroyAsset and UnloadAll run the closing
 * hooks; Clear and the destructor do not.
 */
#include "engine/resources/ResourceStore.h"

#include "base/Exceptions.h"
#include "engine/object/ObjectSystem.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

thread_local ResourceStore* resolving = nullptr;
// The store made on this thread (the engine's, made on the main thread).
thread_local ResourceStore* own = nullptr;

}  // namespace

ResourceStore* ResourceStore::Resolving() { return resolving != nullptr ? resolving : own; }

// Remembers the store that was reading before, so nested readings unwind in order: with B read
// inside A, the end of B makes A current again.
ResourceStore::Reading::Reading(ResourceStore& store) : outer_(std::exchange(resolving, &store)) {}

ResourceStore::Reading::~Reading() { resolving = outer_; }

std::string ResourceStore::ReferenceTo(const Object* object) {
    if (const auto* data = dynamic_cast<const ScriptableObject*>(object)) return data->resourcePath();
    if (const auto* found = dynamic_cast<const Template*>(object)) return found->name();
    if (const auto* text = dynamic_cast<const TextAsset*>(object)) return text->resourcePath();
    return {};
}

Object* ResourceStore::LoadAnyKind(std::string_view path) {
    // There is no asked type to fall back on here, so a data file without "$type" logs an error
    // and the template of that name is tried.
    const auto none = [] { return Made{}; };
    if (ScriptableObject* data = LoadData(path, none)) return data;
    return FindTemplate(path);
}

ScriptableObject* ResourceStore::LoadData(std::string_view path, MakeData makeAsked) {
    // The first load fixes the object's type for this path; a caller asking for another type gets
    // none from its own cast.
    if (const auto it = data_.find(path); it != data_.end()) return it->second;
    const auto file = FindFile(path, std::span<const std::string_view>(&ScriptableObject::kExtension, 1));
    if (!file) return nullptr;
    const std::optional<std::string> text = ReadFile(*file);
    if (!text) return nullptr;
    const auto fail = [this, path](const std::string& why) {
        log().Write(LogType::Error, LogOption::None,
                    "Data asset '" + std::string(path) + "' could not be read: " + why);
        return nullptr;
    };
    json::Node node;
    try {
        node = json::detail::ParseEngineObject(*text);
    } catch (...) {
        return fail(LogService::ExceptionText(std::current_exception()));
    }
    Made made;
    {
        const instance_ids::AssetScope scope;
        if (const auto type = node.find("$type"); type != node.end() && type->is_string()) {
            const DataAssetTypes::Entry* entry = types_.Find(type->get_ref<const std::string&>());
            // An unknown type name fails the load even if the type asked for could be made, so a
            // file is not read as something it does not claim to be.
            if (entry == nullptr) return fail("no data asset type is named '" + type->get<std::string>() + "'.");
            made = Made{entry->make(), entry->read};
        } else {
            made = makeAsked();
            if (made.asset == nullptr) return fail("its file names no type, and the type asked for cannot be made.");
        }
    }
    ScriptableObject& asset = *made.asset;
    asset.SetName(file->stem().string());
    asset.resourcePath_ = std::string(path);
    // Known before it is read, so that assets referring back to it find it.
    data_.emplace(std::string(path), &asset);
    // Only the pointer moves, so the asset reference and the entry in data_ stay valid.
    owned_.push_back(std::move(made.asset));
    try {
        const Reading reading(*this);
        made.read(node, asset);
    } catch (...) {
        log().Write(LogType::Error, LogOption::None,
                    "Data asset '" + std::string(path) +
                        "' could not be read: " + LogService::ExceptionText(std::current_exception()));
        // Awake has not run yet, so no closing hooks are due. Release also takes out the data_
        // entry made above, which lets a later load try the file again.
        asset.EndLife();
        Release(asset);
        return nullptr;
    }
    // Hooks come after reading, so Awake sees the fields filled. If A refers to B and B back to A,
    // B finds A half read in data_, and B's Awake runs before A's.
    Wake(asset);
    return &asset;
}

ResourceStore::ResourceStore(Engine& engine, std::filesystem::path root) : engine_(engine), root_(std::move(root)) {
    // The first store on a thread stays the default; one made while it lives does not replace it.
    if (own == nullptr) own = this;
}

ResourceStore::~ResourceStore() {
    Clear();
    if (own == this) own = nullptr;
}

ObjectSystem& ResourceStore::objects() { return engine_.objects(); }
LogService& ResourceStore::log() { return engine_.log(); }

std::optional<std::filesystem::path> ResourceStore::FindFile(std::string_view path,
                                                             std::span<const std::string_view> extensions) const {
    if (root_.empty() || path.empty()) return std::nullopt;
    const std::filesystem::path relative = std::filesystem::path(std::string(path)).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    // Normalizing has already folded inner steps: "Features/../Config" is now "Config" and passes,
    // while "../Config" keeps its ".." and is refused.
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    for (const std::string_view extension : extensions) {
        std::filesystem::path file = root_ / relative;
        // Appended to the text, not set with replace_extension, which would turn "Level1.2" into
        // "Level1.asset".
        file += std::string(extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceStore::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // An empty file puts the failure on content, not on in, so it reads as an empty string and not
    // as a failed read.
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

void ResourceStore::Adopt(std::unique_ptr<Object> asset) {
    if (asset == nullptr) return;
    Object& kept = *asset;
    owned_.push_back(std::move(asset));
    // Woken only once owned, so that an Awake that destroys its own asset finds it in the store.
    // The hooks may add to owned_, hence the reference to the object and not to its slot.
    if (auto* data = dynamic_cast<ScriptableObject*>(&kept)) Wake(*data);
}

void ResourceStore::Wake(ScriptableObject& data) {
    const ObjectSystem::Operation operation(objects());
    CallHook(log(), data, [&data] { data.Awake(); });
    // Awake may have ended the asset, in which case OnEnable is skipped. The flag is set before
    // the hook so that a destroy from inside OnEnable still runs OnDisable.
    if (!data.enabled_ && data.alive()) {
        data.enabled_ = true;
        CallHook(log(), data, [&data] { data.OnEnable(); });
    }
}

Template& ResourceStore::RegisterTemplate(std::string name, Template::Factory factory, TransformMaker makeTransform) {
    if (templates_.contains(name)) {
        throw base::ArgumentException("A template named '" + name + "' is already registered.", "name");
    }
    std::unique_ptr<Template> made;
    {
        const instance_ids::AssetScope scope;
        made = std::make_unique<Template>(objects(), log(), name, std::move(factory), makeTransform);
    }
    Template& registered = *made;
    templates_.emplace(std::move(name), std::move(made));
    return registered;
}

Template* ResourceStore::FindTemplate(std::string_view name) const {
    const auto it = templates_.find(name);
    return it != templates_.end() ? it->second.get() : nullptr;
}

void ResourceStore::LoadPreloaded() {
    for (const auto& preload : preloads_) preload();
}

void ResourceStore::Release(Object& asset) {
    // Searched by pointer, because the caller has no key and an asset adopted at run time has no
    // index entry at all.
    std::erase_if(cache_, [&asset](const auto& entry) { return entry.second == &asset; });
    std::erase_if(data_, [&asset](const auto& entry) { return entry.second == &asset; });
    const auto it = std::find_if(owned_.begin(), owned_.end(), [&asset](const auto& o) { return o.get() == &asset; });
    if (it == owned_.end()) return;
    // Taken out of its slot first, so that erase drops an empty pointer and the object itself goes
    // to Bury.
    std::unique_ptr<Object> gone = std::move(*it);
    owned_.erase(it);
    objects().Bury(std::move(gone));
}

void ResourceStore::DestroyAsset(Object& asset) {
    if (auto* registered = dynamic_cast<Template*>(&asset)) {
        const auto it = templates_.find(registered->name());
        // The name alone is not enough: a template that merely shares a registered name must not
        // remove the registered one.
        if (it == templates_.end() || it->second.get() != registered) return;
        asset.EndLife();
        std::unique_ptr<Object> gone = std::move(it->second);
        templates_.erase(it);
        objects().Bury(std::move(gone));
        return;
    }
    const bool owned = std::any_of(owned_.begin(), owned_.end(), [&asset](const auto& o) { return o.get() == &asset; });
    if (!owned) return;
    const ObjectSystem::Operation operation(objects());
    if (auto* data = dynamic_cast<ScriptableObject*>(&asset)) {
        if (data->enabled_) {
            data->enabled_ = false;
            CallHook(log(), *data, [data] { data->OnDisable(); });
        }
        CallHook(log(), *data, [data] { data->OnDestroy(); });
    }
    asset.EndLife();
    Release(asset);
}

void ResourceStore::UnloadAll() {
    const ObjectSystem::Operation operation(objects());
    // Goes by index and rereads the size, since a hook may load or adopt assets; growing owned_
    // would invalidate the iterators of a range loop. Assets already ended are passed over.
    for (std::size_t i = 0; i < owned_.size(); ++i) {
        if (auto* data = dynamic_cast<ScriptableObject*>(owned_[i].get()); data != nullptr && data->alive()) {
            if (data->enabled_) {
                data->enabled_ = false;
                CallHook(log(), *data, [data] { data->OnDisable(); });
            }
            CallHook(log(), *data, [data] { data->OnDestroy(); });
            data->EndLife();
        }
    }
    Clear();
}

void ResourceStore::Clear() {
    cache_.clear();
    data_.clear();
    // Moved out before freeing, so that a destructor reaching back into the store sees an empty
    // list, not one being torn down. Templates go last; registered types and preloads stay.
    std::vector<std::unique_ptr<Object>> owned = std::move(owned_);
    owned_.clear();
    owned.clear();
    templates_.clear();
}

}  // namespace engine
