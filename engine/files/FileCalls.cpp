/*
 * Forwards the engine's file calls straight to the operating system. Nothing is retried or
 * translated: results and errno pass through as they are, and callers deal with interrupted calls
 * and short writes.
 */
#include "engine/files/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

namespace engine {

// Built on first use, which C++ makes thread-safe, so it can be used during static initialisation
// too.
SystemFileCalls& SystemFileCalls::Instance() {
    static SystemFileCalls calls;
    return calls;
}

int SystemFileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t SystemFileCalls::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t SystemFileCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int SystemFileCalls::Sync(int fd) { return ::fsync(fd); }
int SystemFileCalls::Close(int fd) { return ::close(fd); }
int SystemFileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int SystemFileCalls::Unlink(const char* path) { return ::unlink(path); }
int SystemFileCalls::MakeDirectory(const char* path, mode_t mode) { return ::mkdir(path, mode); }
// With flags 0 a symbolic link is followed, so its target gets the times.
int SystemFileCalls::SetTimes(const char* path, const timespec times[2]) {
    return ::utimensat(AT_FDCWD, path, times, 0);
}

}  // namespace engine
