/*
 * Replaces a file's content so that a reader opening the path finds either the old or the new
 * content whole. Replace writes and syncs a uniquely named temporary file beside the target,
 * renames it over the target, syncs the folder, and only then sweeps away old temporaries. A false
 * return has its reason in the failure; one that comes after the rename means the new content is
 * already in place.
 */
#include "engine/files/AtomicFile.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "engine/files/FileDescriptor.h"

namespace engine {
namespace {

constexpr int kNameAttempts = 16;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    char text[40];
    // With a 32-bit unsigned this takes at most 8 + 1 + 8 + 1 + 8 characters and the ending zero,
    // 27 of the 40. The counter tells apart calls within one process, the pid and the random
    // number those of different processes.
    std::snprintf(text, sizeof text, "%x-%x-%08x", static_cast<unsigned>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned>(random()));
    return text;
}

// Removes temporary files of earlier replacements that a crash left behind:
// old ones that no writer holds locked. Best effort; nothing here fails the
// replacement.
void RemoveLeftovers(const std::filesystem::path& path) {
    const std::string prefix = AtomicFile::TemporaryPrefix(path);
    const auto oldest = std::chrono::system_clock::now() - AtomicFile::kLeftoverAge;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        struct stat facts {};
        if (::lstat(entry.path().c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) continue;
        if (std::chrono::system_clock::from_time_t(facts.st_mtime) > oldest) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Locks conflict between separate opens, so this try fails while a writer holds its file.
        // A temporary that is closed but not yet renamed has no lock; the age test above spares
        // it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

bool WriteTemporary(FileCalls& calls, const std::filesystem::path& temporary, std::string_view content,
                    FileFailure& failure) {
    FileDescriptor file(calls, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600, failure);
    if (!file.IsOpen()) return false;
    // Held while writing, so that another writer's sweep leaves it alone.
    ::flock(file.fd(), LOCK_EX | LOCK_NB);
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an empty or partial file.
    return file.WriteAll(content) && file.Sync() && file.Close();
}

}  // namespace

std::string AtomicFile::TemporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

std::filesystem::path AtomicFile::NewTemporaryPath(const std::filesystem::path& path) {
    return FolderOf(path) / (TemporaryPrefix(path) + UniqueSuffix());
}

bool AtomicFile::Replace(FileCalls& calls, const std::filesystem::path& path, std::string_view content,
                         FileFailure& failure) {
    std::filesystem::path temporary;
    bool written = false;
    for (int attempt = 0; attempt < kNameAttempts && !written; ++attempt) {
        temporary = NewTemporaryPath(path);
        written = WriteTemporary(calls, temporary, content, failure);
        if (!written && failure.code != EEXIST) break;
    }
    if (!written) {
        // EEXIST means the last name tried belongs to someone else's file, which must stay; after
        // any other failure the temporary may be our own.
        if (failure.code != EEXIST) calls.Unlink(temporary.c_str());
        return false;
    }
    if (calls.Rename(temporary.c_str(), path.c_str()) != 0) {
        // errno is taken before Unlink can change it.
        failure = FileFailure{errno, path, "could not replace"};
        calls.Unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is flushed.
    const std::filesystem::path folder = FolderOf(path);
    FileDescriptor directory(calls, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, failure);
    if (!directory.IsOpen()) return false;
    // Some file systems cannot flush a folder (EINVAL); the rename stands.
    if (!directory.Sync() && failure.code != EINVAL) return false;
    RemoveLeftovers(path);
    return true;
}

}  // namespace engine
