#pragma once
// A text file of the resource folder: Resources::Load<TextAsset>("Common Configs/abilities")
// reads assets/Common Configs/abilities with the first of kExtensions that exists.

#include "engine/object/Object.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ResourceStore;

class TextAsset final : public Object {
public:
    static constexpr std::array<std::string_view, 9> kExtensions = {".txt",  ".json", ".bytes", ".csv", ".xml",
                                                                    ".html", ".htm",  ".yaml",  ".fnt"};

    TextAsset(std::string name, std::string bytes);

    // The content as UTF-8, without a leading byte-order mark.
    std::string_view text() const;
    const std::string& bytes() const { return bytes_; }
    // The path it was loaded from (below the resource folder, without
    // extension); empty for one made at run time.
    const std::string& resourcePath() const { return resourcePath_; }

    static std::unique_ptr<TextAsset> LoadResource(ResourceStore& store, std::string_view path);

private:
    std::string bytes_;
    std::string resourcePath_;
};

}  // namespace engine
