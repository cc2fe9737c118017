#include "engine/prefs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Failure(std::string_view what, const std::filesystem::path& path, int code) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(code);
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closing reports write-back errors that fsync may not have seen.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteTemporary(const std::filesystem::path& temporary, std::string_view content, std::string& error) {
    // A leftover from an earlier crash (of whatever kind, a link included)
    // goes; the new one is created exclusively and never through a link.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = Failure("could not remove the leftover", temporary, errno);
        return false;
    }
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        error = Failure("could not create", temporary, errno);
        return false;
    }
    if (!WriteAll(file.get(), content)) {
        error = Failure("could not write", temporary, errno);
        return false;
    }
    if (::fsync(file.get()) != 0) {
        error = Failure("could not flush", temporary, errno);
        return false;
    }
    if (file.Close() != 0) {
        error = Failure("could not close", temporary, errno);
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

bool AtomicFile::Replace(const std::filesystem::path& path, std::string_view content, std::string& error) {
    const std::filesystem::path temporary = TemporaryPath(path);
    if (!WriteTemporary(temporary, content, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Failure("could not replace", path, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is flushed.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0) {
        error = Failure("could not open the folder", folder, errno);
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); the rename stands.
    if (::fsync(directory.get()) != 0 && errno != EINVAL) {
        error = Failure("could not flush the folder", folder, errno);
        return false;
    }
    return true;
}

}  // namespace engine
