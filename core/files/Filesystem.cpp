/*
 * Reads, writes, touches, deletes and lists files, and sorts failures into IOResult values.
 * TryReadJsonArray, TryDelete and TryTouch catch every error and record it through
 * SetLastException, or record null on success; GetLastIOResult then interprets the latest record.
 * MakePathTo, ReadText, WriteText and TryGetLastModified let errors reach the caller. TryDelete
 * and TryTouch also note the path they changed, which TryGetLastModified looks up.
 */
#include "core/files/Filesystem.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/diagnostics/FauxException.h"
#include "core/files/Paths.h"
#include "engine/files/File.h"

namespace Quellix::Ostrel {

namespace {

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Tells I/O errors apart by their text when the type says no more. The message is lowered first,
// so the patterns here must be lower case: "Sharing violation on path x" gives FileAlreadyInUse. "
// permi" may stand anywhere after the start, the others only at the head.
IOResult ByMessage(const base::IOException& error) {
    const std::string message = Lowered(error.Message());
    const auto startsWith = [&](std::string_view head) { return message.rfind(head, 0) == 0; };
    if (startsWith("disk full")) return IOResult::DiskFull;
    if (startsWith("sharing violation") || startsWith("win32 io returned 997.")) return IOResult::FileAlreadyInUse;
    if (startsWith("invalid handle") || message.find(" permi") != std::string::npos) return IOResult::NotPermitted;
    return IOResult::UnknownFailure;
}

}  // namespace

FileEntry FileEntry::Of(const std::filesystem::path& path) {
    // With an error code absolute does not throw; on failure it returns an empty path, while
    // Exists is still tested on the path as given.
    std::error_code ignored;
    return {std::filesystem::absolute(path, ignored), engine::File::Exists(path)};
}

bool Filesystem::TryReadJsonArray(const std::string& filepath, JsonArrayPtr& arr, const TextEncoding* /*encoding*/) {
    // Cleared first, so the caller's array is null after any failure and never keeps an old value.
    arr = JsonArrayPtr();
    try {
        if (RecordMissing(filepath)) return false;
        std::istringstream stream(ReadText(filepath));
        const std::any read = JsonAuthority::Read(stream);
        if (const JsonArrayPtr* list = AsJsonArray(read)) {
            arr = *list;
            SetLastException(nullptr);
            return true;
        }
        // The text was read but its top level is not an array. This error carries no inner one, so
        // InterpretException answers UnknownFailure.
        SetLastException(
            std::make_exception_ptr(UnanticipatedException("Some other squelched exception case occurred.")));
    } catch (...) {
        RecordCurrent();
    }
    return false;
}

void Filesystem::MakePathTo(const std::string& filepath) {
    std::string dir;
    if (Paths::IsValidPath(filepath) && Paths::ExtractDirectoryPath(filepath, dir, false)) {
        if (engine::Directory::Exists(dir)) return;
        engine::Directory::CreateDirectory(dir);  // its own failure says more than ours would
        // Looked up again, so that a creation which returns without an error but leaves no
        // directory is still reported.
        if (engine::Directory::Exists(dir)) return;
        throw base::IOException("Could not create directory \"" + dir + "\".");
    }
    throw base::ArgumentException("Invalid path string \"" + filepath + "\".", "filepath");
}

bool Filesystem::TryDelete(const std::optional<FileEntry>& file) {
    try {
        // No entry or a file already gone counts as success, but only a real deletion changes
        // s_LastModifiedPath.
        if (file && engine::File::Exists(file->FullName)) {
            const std::string path = file->FullName.string();
            engine::File::Delete(path);
            s_LastModifiedPath = path;
        }
        SetLastException(nullptr);
        return true;
    } catch (...) {
        RecordCurrent();
        return false;
    }
}

bool Filesystem::TryTouch(const std::string& filepath) {
    try {
        // Creates the missing directories first. An existing file keeps its content and only gets
        // a new write time; a missing one is created empty.
        MakePathTo(filepath);
        if (engine::File::Exists(filepath)) {
            engine::File::SetLastWriteTimeUtc(filepath, base::DateTime::UtcNow());
        } else {
            engine::File::WriteAllBytes(filepath, {});
        }
        SetLastException(nullptr);
        s_LastModifiedPath = filepath;
        return true;
    } catch (...) {
        RecordCurrent();
        return false;
    }
}

// A directory gives its files, a file gives itself, and a path that is neither gives an empty
// list. Nothing is recorded for GetLastIOResult.
std::vector<FileEntry> Filesystem::GetFiles(const std::string& path) {
    std::vector<FileEntry> files;
    if (engine::Directory::Exists(path)) {
        for (const auto& file : engine::Directory::GetFiles(path)) files.push_back(FileEntry::Of(file));
    } else if (engine::File::Exists(path)) {
        files.push_back(FileEntry::Of(path));
    }
    return files;
}

bool Filesystem::TryGetLastModified(FileEntry& file) {
    // Throws until a touch or a deletion has noted a path. After a deletion, file is filled in all
    // the same and the answer is false.
    if (s_LastModifiedPath.empty()) throw base::ArgumentException("The path is empty.", "path");
    file = FileEntry::Of(s_LastModifiedPath);
    return file.Exists;
}

IOResult Filesystem::GetLastIOResult() {
    // None is answered at ring index 0, before the last exception is looked at; a recorded null is
    // Success instead.
    return s_ExceptionRingIdx == 0 ? IOResult::None : InterpretException(LastException());
}

IOResult Filesystem::InterpretException(const std::exception_ptr& ex) {
    if (!ex) return IOResult::Success;
    std::exception_ptr current = ex;
    while (current) {
        try {
            std::rethrow_exception(current);
        } catch (const base::ArgumentException&) {
            // The specific path errors are caught ahead of IOException, so they are sorted by type
            // and never reach the message test in ByMessage.
            return IOResult::PathNotValid;
        } catch (const base::PathTooLongException&) {
            return IOResult::PathNotValid;
        } catch (const base::FileNotFoundException&) {
            return IOResult::PathNotFound;
        } catch (const base::DirectoryNotFoundException&) {
            return IOResult::PathNotFound;
        } catch (const base::DriveNotFoundException&) {
            return IOResult::PathNotFound;
        } catch (const base::IOException& error) {
            return ByMessage(error);
        } catch (const base::UnauthorizedAccessException&) {
            return IOResult::NotPermitted;
        } catch (const base::SecurityException&) {
            return IOResult::NotPermitted;
        } catch (const base::Exception& error) {
            // Only the two wrapper kinds are looked through.
            const std::string_view kind = error.TypeName();
            if (kind != "Quellix.Ostrel.FauxException" && kind != "Quellix.Ostrel.UnanticipatedException") {
                return IOResult::UnknownFailure;
            }
            // Goes on with the wrapped error: a bad path in TryTouch is recorded as an
            // ArgumentException inside an UnanticipatedException and comes out as PathNotValid.
            current = error.InnerException();
        } catch (...) {
            return IOResult::UnknownFailure;
        }
    }
    return IOResult::UnknownFailure;  // a wrapper without an inner error
}

void Filesystem::WriteText(const std::string& filepath, const std::string& text, const TextEncoding& encoding) {
    const std::vector<uint8_t> preamble = encoding.GetPreamble();
    const std::vector<uint8_t> body = encoding.GetBytes(text);
    // The encoding's preamble and the text go into one buffer, so the file is replaced in a single
    // call.
    std::string bytes(preamble.begin(), preamble.end());
    bytes.append(body.begin(), body.end());
    engine::File::Replace(filepath, bytes);
}

std::string Filesystem::ReadText(const std::string& filepath) { return engine::File::ReadAllText(filepath); }

// True means the file is missing and the error is already recorded, so the caller just returns;
// GetLastIOResult then gives PathNotFound.
bool Filesystem::RecordMissing(const std::string& filepath) {
    if (engine::File::Exists(filepath)) return false;
    SetLastException(std::make_exception_ptr(base::FileNotFoundException("File does not exist!")));
    return true;
}

void Filesystem::RecordCurrent() {
    try {
        // Call this only from inside a catch block: a bare throw with no exception in flight ends
        // the program.
        throw;
    } catch (const base::JsonException&) {
        SetLastException(std::current_exception());
    } catch (const base::IOException&) {
        SetLastException(std::current_exception());
    } catch (const base::UnauthorizedAccessException&) {
        SetLastException(std::current_exception());
    } catch (const base::SecurityException&) {
        SetLastException(std::current_exception());
    } catch (...) {
        // Kinds not listed above are wrapped, and the original stays reachable as the inner error
        // for InterpretException.
        SetLastException(std::make_exception_ptr(UnanticipatedException(std::current_exception())));
    }
}

}  // namespace Quellix::Ostrel
