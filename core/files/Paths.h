#pragma once
// Path helpers of the JSON file operations.

#include <optional>
#include <string>
#include <string_view>

namespace Quellix::Ostrel {

class Paths {
public:
    static constexpr std::string_view DirectorySeparators = "/\\";
    // What the system refuses in a path (the NUL character) and in a file name.
    static constexpr std::string_view InvalidPathChars{"\0", 1};
    static constexpr std::string_view InvalidFileNameChars{"\0/", 2};

    static bool IsValidPath(std::optional<std::string_view> path);
    // The directory part of filepath, trailing separators dropped first; a
    // path with no inner separator gives itself. False when the result is empty.
    static bool ExtractDirectoryPath(std::optional<std::string_view> filepath, std::string& dirpath,
                                     bool trailing_slash = false);
};

}  // namespace Quellix::Ostrel
