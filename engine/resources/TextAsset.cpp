/*
 * Loads text files as assets and serves their content as views into the bytes each asset owns.
 */
#include "engine/resources/TextAsset.h"

#include "engine/resources/ResourceStore.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::string bytes) : bytes_(std::move(bytes)) { SetName(std::move(name)); }

std::string_view TextAsset::text() const {
    std::string_view text = bytes_;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

// A file that is not found or cannot be read gives nullptr. The name is the file's stem alone, so
// "Common Configs/abilities" gives an asset named abilities.
std::unique_ptr<TextAsset> TextAsset::LoadResource(ResourceStore& store, std::string_view path) {
    const auto file = store.FindFile(path, kExtensions);
    if (!file) return nullptr;
    std::optional<std::string> bytes = ResourceStore::ReadFile(*file);
    if (!bytes) return nullptr;
    auto asset = std::make_unique<TextAsset>(file->stem().string(), std::move(*bytes));
    asset->resourcePath_ = std::string(path);
    return asset;
}

}  // namespace engine
