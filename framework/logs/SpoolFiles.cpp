/*
 * Names and orders the files of a log spool. FreePath builds a name from a key and, on a clash, a
 * counter; ParseName reads the same form back, so List can sort by number instead of by text.
 * Temporary files are left out of the listing, while names that do not parse stay in it, behind
 * the entries.
 */
#include "framework/logs/SpoolFiles.h"

#include "engine/files/AtomicFile.h"
#include "framework/files/FileUtils.h"
#include "framework/files/Paths.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <tuple>

namespace Quellix {
namespace {

constexpr std::string_view kExtension = ".log";

struct EntryName {
    std::int64_t key = 0;
    std::int64_t counter = 0;
};

// The whole text must be one number: trailing characters, an empty text or a value beyond 64 bits
// give none.
std::optional<std::int64_t> Decimal(std::string_view text) {
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<EntryName> ParseName(std::string_view name) {
    if (!name.ends_with(kExtension)) return std::nullopt;
    name.remove_suffix(kExtension.size());
    // The search starts at 1 so that the minus of a negative key is not taken for the separator:
    // "-5-2" gives key -5 and counter 2.
    const std::size_t dash = name.find('-', 1);
    const auto key = Decimal(name.substr(0, dash));
    if (!key) return std::nullopt;
    if (dash == std::string_view::npos) return EntryName{*key, 0};
    const auto counter = Decimal(name.substr(dash + 1));
    // FreePath counts from 1, and 0 stands for a name without a counter, so "7-0.log" is no entry
    // name.
    if (!counter || *counter <= 0) return std::nullopt;
    return EntryName{*key, *counter};
}

}  // namespace

bool SpoolFiles::IsTemporary(const std::string& fileName) {
    // Every temporary name holds the marker the atomic replace puts after the target's name.
    return fileName.find(engine::AtomicFile::TemporaryPrefix(std::filesystem::path())) != std::string::npos;
}

std::vector<std::string> SpoolFiles::List(const std::string& folder) {
    struct Found {
        std::optional<EntryName> entry;
        std::string name;
        std::string path;
    };
    std::vector<Found> found;
    for (std::string& path : FileUtils::GetFiles(folder)) {
        std::string name = std::filesystem::path(path).filename().string();
        if (IsTemporary(name)) continue;
        // Braces evaluate from left to right, so ParseName reads the name before it is moved from.
        found.push_back({ParseName(name), std::move(name), std::move(path)});
    }
    // Compared as numbers, 9.log comes before 10.log, and 10.log (counter 0) before 10-1.log.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.entry.has_value() != b.entry.has_value()) return a.entry.has_value();
        if (a.entry) return std::tie(a.entry->key, a.entry->counter) < std::tie(b.entry->key, b.entry->counter);
        return a.name < b.name;
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (Found& file : found) paths.push_back(std::move(file.path));
    return paths;
}

std::string SpoolFiles::FreePath(const std::string& folder, std::int64_t key,
                                 const std::function<bool(const std::string&)>& taken) {
    const std::string stem = std::to_string(key);
    std::string path = Paths::Combine(folder, stem + std::string(kExtension));
    // With 7.log and 7-1.log taken, the result is 7-2.log. No file is created here, so the name
    // stays free until the caller uses it.
    for (std::int64_t counter = 1; taken(path); ++counter) {
        path = Paths::Combine(folder, stem + "-" + std::to_string(counter) + std::string(kExtension));
    }
    return path;
}

}  // namespace Quellix
