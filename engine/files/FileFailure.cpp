/*
 * Turns an errno and a path into the engine's exception kinds. FileFailure::Raise hands its fields
 * to RaiseFileError, which chooses by code. The two free functions call each other: missing
 * folders go to RaiseFolderError, which throws for ENOENT and ENOTDIR itself and sends other codes
 * back, so no code circles.
 */
#include "engine/files/FileFailure.h"

#include <cerrno>
#include <cstring>

#include "base/Exceptions.h"

namespace engine {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A bare name such as "save.txt" has no parent and is looked up in the working folder. An error
// while checking also counts as missing.
bool FolderMissing(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code error;
    return !std::filesystem::is_directory(folder, error);
}

}  // namespace

std::string FileFailure::Text() const { return what + " " + Quoted(path) + ": " + std::strerror(code); }

void FileFailure::Raise() const { RaiseFileError(code, path, what); }

void RaiseFileError(int code, const std::filesystem::path& path, std::string_view what) {
    const std::string where = Quoted(path);
    switch (code) {
        case ENOENT:
            // ENOENT alone does not tell whether the file or its folder is absent, so the folder
            // is checked now, after the failure.
            if (FolderMissing(path)) RaiseFolderError(code, path);
            throw base::FileNotFoundException("Could not find file " + where + ".");
        // Does not fall through, because RaiseFolderError never returns.
        case ENOTDIR: RaiseFolderError(code, path);
        case ENAMETOOLONG:
            throw base::PathTooLongException("The path " + where +
                                             " is too long, or a component of the specified path is too long.");
        case EACCES:
        case EPERM:
        case EISDIR: throw base::UnauthorizedAccessException("Access to the path " + where + " is denied.");
        case ENOSPC:
        case EDQUOT: throw base::IOException("Disk full. Path " + where);
        case EBUSY:
        case ETXTBSY: throw base::IOException("Sharing violation on path " + where);
        case EROFS: throw base::IOException("Writing is not permitted on a read-only file system: " + where);
        default: break;
    }
    std::string message = std::strerror(code);
    // `what` shows up only for codes without a case above: "could not flush '/x': " and the
    // system's text, or without it that text followed by " : '/x'".
    if (!what.empty())
        message = std::string(what) + " " + where + ": " + message;
    else
        message += " : " + where;
    throw base::IOException(message);
}

void RaiseFolderError(int code, const std::filesystem::path& path, std::string_view what) {
    if (code == ENOENT || code == ENOTDIR) {
        throw base::DirectoryNotFoundException("Could not find a part of the path " + Quoted(path) + ".");
    }
    RaiseFileError(code, path, what);
}

}  // namespace engine
