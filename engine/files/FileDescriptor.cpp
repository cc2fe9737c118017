/*
 * Opens a file in the constructor and then moves whole contents through it, hiding short and
 * interrupted calls. Callers check IsOpen first, since the other operations use the descriptor
 * without testing it. A failing step records its cause in the caller's FileFailure, which has to
 * outlive this object.
 */
#include "engine/files/FileDescriptor.h"

#include <cerrno>

namespace engine {

FileDescriptor::FileDescriptor(FileCalls& calls, const std::filesystem::path& path, int flags, mode_t mode,
                               FileFailure& failure)
    : calls_(calls), path_(path), failure_(failure), fd_(calls.Open(path.c_str(), flags, mode)) {
    if (fd_ < 0) Fail("could not open");
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) calls_.Close(fd_);
}

bool FileDescriptor::Fail(std::string_view what) {
    // errno comes first in the braces and is therefore read before the copies of path and text,
    // whose allocations could change it.
    failure_ = FileFailure{errno, path_, std::string(what)};
    return false;
}

bool FileDescriptor::WriteAll(std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = calls_.Write(fd_, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail("could not write");
        }
        // A write may take only part: if 4 of 10 bytes went out, the next round sends the other 6.
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileDescriptor::ReadAll(std::string& content) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = calls_.Read(fd_, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Fail("could not read");
        }
        if (got == 0) return true;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool FileDescriptor::Sync() { return calls_.Sync(fd_) == 0 || Fail("could not flush"); }

bool FileDescriptor::Close() {
    const int result = calls_.Close(fd_);
    // Cleared even when closing failed, or the destructor would close the same number again, which
    // another thread may have been given by then.
    fd_ = -1;
    return result == 0 || Fail("could not close");
}

}  // namespace engine
