#pragma once
// The engine's file operations (the `File` and `Directory` facades reach
// them). Every failure raises a base exception kind (see FileFailure.h);
// an empty path or one holding a NUL character raises ArgumentException.
// Texts are UTF-8; reading drops a leading byte-order mark, writing adds one
// only when asked.
//
// All calls that open, read, write, flush, rename, remove, make folders or
// set times go through `calls()`, which tests can route to a fault injector;
// a change listener hears of each change made through them.

#include <fcntl.h>
#include <atomic>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "engine/files/FileCalls.h"

namespace engine {

enum class ByteOrderMark { Without, With };

class FileService {
public:
    FileService();
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    // Stable for the service's life; where the calls go can change.
    FileCalls& calls() { return calls_; }
    // Test seam: the calls go to `target` until `ResetCalls`.
    void InterposeCalls(FileCalls& target) { calls_.target.store(&target); }
    void ResetCalls() { calls_.target.store(&SystemFileCalls::Instance()); }
    // Called with the path of each change that succeeds through `calls()` (a
    // file opened for writing, a rename's two paths, a removal, a new
    // folder, a time set), on the caller's thread. Set it before any call.
    void SetChangeListener(std::function<void(const char* path)> listener) { calls_.changed = std::move(listener); }

    std::string ReadAllBytes(const std::filesystem::path& path);
    std::string ReadAllText(const std::filesystem::path& path);
    void WriteAllBytes(const std::filesystem::path& path, std::string_view bytes);
    void WriteAllText(const std::filesystem::path& path, std::string_view text,
                      ByteOrderMark mark = ByteOrderMark::Without);
    // Creates the file when it is missing.
    void AppendAllText(const std::filesystem::path& path, std::string_view text);
    // Without `overwrite` an existing target raises IOException.
    void Copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);
    // Atomic: a crash leaves the old or the new content (AtomicFile).
    void Replace(const std::filesystem::path& path, std::string_view bytes);
    // A missing file is no error; a missing folder is.
    void Delete(const std::filesystem::path& path);

    bool Exists(const std::filesystem::path& path) const;
    bool DirectoryExists(const std::filesystem::path& path) const;
    // With every missing parent; an existing folder is no error.
    void CreateDirectory(const std::filesystem::path& path);
    // The files directly in `folder`, sorted by name.
    std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& folder) const;
    std::int64_t Length(const std::filesystem::path& path) const;
    base::DateTime GetLastWriteTimeUtc(const std::filesystem::path& path) const;
    // `time` is taken as UTC whatever its kind.
    void SetLastWriteTimeUtc(const std::filesystem::path& path, base::DateTime time);

private:
    struct Interposer final : FileCalls {
        std::atomic<FileCalls*> target{&SystemFileCalls::Instance()};
        std::function<void(const char*)> changed;

        int Changed(int result, const char* path) {
            if (result >= 0 && changed) changed(path);
            return result;
        }
        int Open(const char* path, int flags, mode_t mode) override {
            const int fd = target.load()->Open(path, flags, mode);
            return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0 ? Changed(fd, path) : fd;
        }
        ssize_t Read(int fd, void* buffer, std::size_t size) override { return target.load()->Read(fd, buffer, size); }
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            return target.load()->Write(fd, data, size);
        }
        int Sync(int fd) override { return target.load()->Sync(fd); }
        int Close(int fd) override { return target.load()->Close(fd); }
        int Rename(const char* from, const char* to) override {
            return Changed(Changed(target.load()->Rename(from, to), from), to);
        }
        int Unlink(const char* path) override { return Changed(target.load()->Unlink(path), path); }
        int MakeDirectory(const char* path, mode_t mode) override {
            return Changed(target.load()->MakeDirectory(path, mode), path);
        }
        int SetTimes(const char* path, const timespec times[2]) override {
            return Changed(target.load()->SetTimes(path, times), path);
        }
    };

    void WriteWith(const std::filesystem::path& path, int flags, std::string_view prefix, std::string_view bytes);

    Interposer calls_;
};

}  // namespace engine
