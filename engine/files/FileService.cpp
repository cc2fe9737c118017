/*
 * Carries out the engine's file operations and raises an exception for what fails. Reads and
 * writes open a FileDescriptor on calls_, collect the first error in a local FileFailure and raise
 * it at the end; all plain writes meet in WriteWith, while Replace leaves the work to AtomicFile.
 * Questions about existence, size and time ask the system directly, so they do not pass through
 * calls_. Paths are checked before they reach the system.
 */
#include "engine/files/FileService.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/Exceptions.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileDescriptor.h"

namespace engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// C strings end at the first NUL, so "a\0b" would otherwise act on the file "a". Returns its
// argument, which lets callers check a path in the middle of an expression.
const std::filesystem::path& Checked(const std::filesystem::path& path) {
    if (path.empty()) throw base::ArgumentException("Empty path name is not legal.", "path");
    if (path.native().find('\0') != std::string::npos) {
        throw base::ArgumentException("Null character in path.", "path");
    }
    return path;
}

struct stat StatOrRaise(const std::filesystem::path& path) {
    struct stat facts {};
    if (::stat(Checked(path).c_str(), &facts) != 0) RaiseFileError(errno, path);
    return facts;
}

// Answers false where Checked would raise, and also when stat fails for any reason. stat follows
// links, so a link to a file counts as a file.
bool IsA(const std::filesystem::path& path, mode_t kind) {
    struct stat facts {};
    if (path.empty() || path.native().find('\0') != std::string::npos) return false;
    return ::stat(path.c_str(), &facts) == 0 && (facts.st_mode & S_IFMT) == kind;
}

}  // namespace

FileService::FileService() = default;

std::string FileService::ReadAllBytes(const std::filesystem::path& path) {
    FileFailure failure;
    FileDescriptor file(calls_, Checked(path), O_RDONLY | O_CLOEXEC, 0, failure);
    std::string content;
    if (!file.IsOpen() || !file.ReadAll(content)) failure.Raise();
    return content;
}

std::string FileService::ReadAllText(const std::filesystem::path& path) {
    std::string text = ReadAllBytes(path);
    // Drops one mark at most; a text holding nothing else becomes empty.
    if (std::string_view(text).starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

// `flags` decides between O_TRUNC and O_APPEND. The file changes in place, so a failure midway
// leaves what was written up to then. The mode 0644 matters only when the file is created, and the
// umask may narrow it.
void FileService::WriteWith(const std::filesystem::path& path, int flags, std::string_view prefix,
                            std::string_view bytes) {
    FileFailure failure;
    FileDescriptor file(calls_, Checked(path), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644, failure);
    // The steps stop at the first failure, so `failure` holds that one. Close is called here
    // because the destructor would drop its error.
    if (!file.IsOpen() || !file.WriteAll(prefix) || !file.WriteAll(bytes) || !file.Close()) failure.Raise();
}

void FileService::WriteAllBytes(const std::filesystem::path& path, std::string_view bytes) {
    WriteWith(path, O_TRUNC, {}, bytes);
}

void FileService::WriteAllText(const std::filesystem::path& path, std::string_view text, ByteOrderMark mark) {
    WriteWith(path, O_TRUNC, mark == ByteOrderMark::With ? kByteOrderMark : std::string_view(), text);
}

void FileService::AppendAllText(const std::filesystem::path& path, std::string_view text) {
    WriteWith(path, O_APPEND, {}, text);
}

void FileService::Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite) {
    // The whole source is in memory before the target is opened and truncated, so copying a file
    // onto itself with `overwrite` keeps its content. A missing source is also reported before an
    // existing target.
    const std::string content = ReadAllBytes(from);
    if (!overwrite && Exists(Checked(to))) {
        throw base::IOException("The file '" + to.string() + "' already exists.");
    }
    WriteWith(to, O_TRUNC, {}, content);
}

void FileService::Replace(const std::filesystem::path& path, std::string_view bytes) {
    FileFailure failure;
    if (!AtomicFile::Replace(calls_, Checked(path), bytes, failure)) failure.Raise();
}

void FileService::Delete(const std::filesystem::path& path) {
    if (calls_.Unlink(Checked(path).c_str()) == 0) return;
    // Saved at once, since the path work and the folder check below may change errno.
    const int code = errno;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (code == ENOENT && DirectoryExists(folder)) return;
    RaiseFileError(code, path, "could not delete");
}

bool FileService::Exists(const std::filesystem::path& path) const { return IsA(path, S_IFREG); }

bool FileService::DirectoryExists(const std::filesystem::path& path) const { return IsA(path, S_IFDIR); }

void FileService::CreateDirectory(const std::filesystem::path& path) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : Checked(path)) {
        partial /= part;
        // For "/a/b" the steps are "/", "/a" and "/a/b". A trailing slash gives an empty last
        // part, which names no new folder.
        if (part.empty() || DirectoryExists(partial)) continue;
        // Another thread or process may create the folder between the check and this call; EEXIST
        // is accepted only if a folder is there now.
        if (calls_.MakeDirectory(partial.c_str(), 0755) != 0 && !(errno == EEXIST && DirectoryExists(partial))) {
            RaiseFolderError(errno, partial, "could not create the folder");
        }
    }
}

std::vector<std::filesystem::path> FileService::GetFiles(const std::filesystem::path& folder) const {
    std::error_code error;
    std::filesystem::directory_iterator entries(Checked(folder), error);
    if (error) RaiseFolderError(error.value(), folder, "could not list");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entries) {
        // An entry whose type cannot be read answers false and is left out. Links to files are
        // included.
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::int64_t FileService::Length(const std::filesystem::path& path) const {
    const struct stat facts = StatOrRaise(path);
    // A folder is reported as a file that was not found, not with the size stat gives for it.
    if (S_ISDIR(facts.st_mode)) RaiseFileError(ENOENT, path);
    return static_cast<std::int64_t>(facts.st_size);
}

base::DateTime FileService::GetLastWriteTimeUtc(const std::filesystem::path& path) const {
    const struct stat facts = StatOrRaise(path);
    // A tick is 100 ns, and finer parts are cut off: 1 s and 250 ns after the epoch gives
    // 10,000,002 ticks past it.
    const std::int64_t ticks =
        base::DateTime::UnixEpochTicks + facts.st_mtim.tv_sec * kTicksPerSecond + facts.st_mtim.tv_nsec / 100;
    return base::DateTime(ticks, base::DateTimeKind::Utc);
}

void FileService::SetLastWriteTimeUtc(const std::filesystem::path& path, base::DateTime time) {
    const std::int64_t sinceEpoch = time.Ticks() - base::DateTime::UnixEpochTicks;
    std::int64_t seconds = sinceEpoch / kTicksPerSecond;
    std::int64_t rest = sinceEpoch % kTicksPerSecond;
    // Division rounds toward zero, but tv_nsec may not be negative. One tick before the epoch
    // gives 0 s and -1 tick, which becomes -1 s and 9,999,999 ticks, or 999,999,900 ns.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --seconds;
    }
    // UTIME_OMIT leaves the last access time as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), static_cast<long>(rest * 100)}};
    if (calls_.SetTimes(Checked(path).c_str(), times) != 0) RaiseFileError(errno, path, "could not set the time of");
}

}  // namespace engine
