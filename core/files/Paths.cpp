/*
 * Checks path text and cuts a path down to its directory by its characters alone, without looking
 * at the disk.
 */
#include "core/files/Paths.h"

namespace Quellix::Ostrel {

bool Paths::IsValidPath(std::optional<std::string_view> path) {
    return path && !path->empty() && path->find_first_of(InvalidPathChars) == std::string_view::npos;
}

bool Paths::ExtractDirectoryPath(std::optional<std::string_view> filepath, std::string& dirpath, bool trailing_slash) {
    dirpath = filepath ? std::string(*filepath) : std::string();
    if (!filepath || filepath->empty()) return false;
    std::string_view trimmed = *filepath;
    const size_t end = trimmed.find_last_not_of(DirectorySeparators);
    trimmed = end == std::string_view::npos ? std::string_view() : trimmed.substr(0, end + 1);
    const size_t last = trimmed.find_last_of(DirectorySeparators);
    // "a/b/" is first trimmed to "a/b" and gives "a". In "/a" the separator is at index 0, so the
    // path stays whole instead of becoming empty.
    if (last != std::string_view::npos && last > 0) trimmed = trimmed.substr(0, last);
    dirpath = std::string(trimmed);
    if (trailing_slash) dirpath += '/';
    return !dirpath.empty();
}

}  // namespace Quellix::Ostrel
