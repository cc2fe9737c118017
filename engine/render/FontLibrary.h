#pragma once
// Fonts by name and pixel size, opened once and kept. A name is a file
// "<name>.ttf" in the font folders (the DejaVu fonts of the system first).
// A font that cannot be found is reported once with its name; text in it
// is then drawn as nothing.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FontLibrary {
public:
    static constexpr std::string_view kDefaultFont = "DejaVuSans";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Searched after the folders already known.
    void AddFolder(std::filesystem::path folder);
    // None when there is no such font.
    TTF_Font* Get(std::string_view name, int pixelSize);

private:
    std::vector<std::filesystem::path> folders_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::set<std::string, std::less<>> reported_;
    bool ttfReady_ = false;
};

}  // namespace engine
