#pragma once
// The file side of a log spool: a folder of entry files "<key>.log" (with
// "-<n>" after the key when an earlier entry took that name), listed oldest
// key first. Temporary files an interrupted atomic write left are no entries.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quellix {

class SpoolFiles {
public:
    // A file larger than this is not read as an entry.
    static constexpr std::int64_t MaxEntryBytes = 1 << 20;

    // The entry files of the folder, by key and then by counter; other
    // names after them in name order. Empty for a missing or unreadable folder.
    static std::vector<std::string> List(const std::string& folder);
    // "<folder>/<key>.log", or the first "<folder>/<key>-<n>.log" that `taken` refuses.
    static std::string FreePath(const std::string& folder, std::int64_t key,
                                const std::function<bool(const std::string&)>& taken);
    static bool IsTemporary(const std::string& fileName);
};

}  // namespace Quellix
