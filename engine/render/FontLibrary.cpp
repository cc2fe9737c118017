/*
 * Opens fonts through SDL_ttf on first request and keeps the result, found or not, under name and
 * size. The pointers Get hands out still belong to the library. They end with the destructor,
 * which closes the fonts before it shuts SDL_ttf down.
 */
#include "engine/render/FontLibrary.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace engine {

FontLibrary::FontLibrary() : folders_{"/usr/share/fonts/truetype/dejavu"} {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Debug::LogError(std::string("Could not start the font renderer: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::AddFolder(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }

TTF_Font* FontLibrary::Get(std::string_view name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    // Clamped before the key is made, so sizes 0 and -5 share the entry for 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(std::string(name), pixelSize);
    if (const auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = nullptr;
    // Names are plain file names: nothing that leaves the folders.
    if (!name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos) {
        for (const auto& folder : folders_) {
            const std::filesystem::path file = folder / (std::string(name) + ".ttf");
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) continue;
            font = TTF_OpenFont(file.c_str(), pixelSize);
            if (font != nullptr) break;
        }
    }
    // The insert succeeds once per name, so another missing size of the same font is not logged
    // again.
    if (font == nullptr && reported_.insert(std::string(name)).second) {
        Debug::LogError("Font not found: " + std::string(name));
    }
    // A miss is stored as null too: a folder added later does not change the answer for a name and
    // size already asked for.
    open_.emplace(std::move(key), font);
    return font;
}

}  // namespace engine
