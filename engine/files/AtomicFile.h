#pragma once
// Replacing a file so that a crash at any point leaves either the old or the
// new content: the content goes to a temporary file beside the target (same
// folder, so the rename stays on one file system), is flushed to disk, is
// renamed over the target, and the folder entry is flushed too.
//
// Every replacement writes a temporary file of its own, so writers in
// several threads or processes never share one: the last rename wins and
// none fails for the others. A leftover of a crash is never read; a later
// replacement removes it once it is old and no writer holds it.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/files/FileCalls.h"
#include "engine/files/FileFailure.h"

namespace engine {

class AtomicFile {
public:
    // How old an unheld temporary file must be before it counts as left over.
    static constexpr std::chrono::seconds kLeftoverAge{60};

    // The start of every temporary file name of a replacement of `path`
    // ("prefs.txt" gives "prefs.txt.tmp-").
    static std::string TemporaryPrefix(const std::filesystem::path& path);

    // A fresh temporary path beside `path` with that prefix, unique across
    // threads and processes (others write their whole file first, too).
    static std::filesystem::path NewTemporaryPath(const std::filesystem::path& path);

    // Creates the file readable and writable only by the user. On failure the
    // old file is untouched, the temporary file is removed where possible,
    // `failure` says what failed and the result is false.
    static bool Replace(FileCalls& calls, const std::filesystem::path& path, std::string_view content,
                        FileFailure& failure);
};

}  // namespace engine
