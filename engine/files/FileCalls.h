#pragma once
// The operating-system calls under every file operation of the engine, as
// one small interface: the seam through which tests make any call fail (the
// tests run as root, so permissions alone cannot produce most failures).
// Each call answers as its POSIX namesake: -1 with errno set on failure.

#include <sys/types.h>

#include <cstddef>
#include <ctime>

namespace engine {

class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    virtual int MakeDirectory(const char* path, mode_t mode) = 0;
    // Last access and last write time (utimensat at the working folder).
    virtual int SetTimes(const char* path, const timespec times[2]) = 0;
};

// The real calls. Stateless, so one instance serves the whole process.
class SystemFileCalls final : public FileCalls {
public:
    static SystemFileCalls& Instance();

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;
    int MakeDirectory(const char* path, mode_t mode) override;
    int SetTimes(const char* path, const timespec times[2]) override;
};

}  // namespace engine
