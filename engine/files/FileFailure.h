#pragma once
// What a failed file call leaves behind: the call's errno, the path it was
// about and a short account. `Raise` turns it into the base exception kind
// that the error stands for; the core library classifies those kinds (and
// the leading words of an IOException's message) into its file results.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileFailure {
    int code = 0;
    std::filesystem::path path;
    std::string what;  // "could not create", ...

    // "could not create '/x/y': No such file or directory"
    std::string Text() const;

    // ENOENT: FileNotFoundException, or DirectoryNotFoundException when the
    // folder is missing (ENOTDIR too); ENAMETOOLONG: PathTooLongException;
    // EACCES, EPERM, EISDIR: UnauthorizedAccessException; ENOSPC, EDQUOT:
    // IOException "Disk full. ..."; EBUSY, ETXTBSY: IOException "Sharing
    // violation on path ..."; EROFS: IOException "... not permitted ...";
    // anything else: IOException with the system's text.
    [[noreturn]] void Raise() const;
};

// Raises for `code` about `path`.
[[noreturn]] void RaiseFileError(int code, const std::filesystem::path& path, std::string_view what = {});
// The same for a path that names a folder: a missing one is a missing folder.
[[noreturn]] void RaiseFolderError(int code, const std::filesystem::path& path, std::string_view what = {});

}  // namespace engine
