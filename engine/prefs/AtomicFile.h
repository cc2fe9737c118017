#pragma once
// Replacing a file so that a crash at any point leaves either the old or the
// new content: the content goes to a temporary file beside the target (same
// folder, so the rename stays on one file system), is flushed to disk, is
// renamed over the target, and the folder entry is flushed too.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // The temporary file a replacement of `path` writes first. A leftover one
    // (from a crash before the rename) is never read; the next replacement
    // starts it afresh.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

    // Creates the file readable and writable only by the user. On failure the
    // old file is untouched, the temporary file is removed where possible,
    // `error` says what failed and the result is false.
    static bool Replace(const std::filesystem::path& path, std::string_view content, std::string& error);
};

}  // namespace engine
