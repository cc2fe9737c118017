#pragma once
// The file calls of the engine with failures on order: each planned fault
// names a call, optionally a part of the path it must touch, how many
// matching calls to let through first, and either an errno to fail with or
// a simulated crash (an exception that unwinds the writer as a kill would
// stop it, leaving whatever it had made on disk).

#include <cerrno>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/files/FileCalls.h"

namespace engine::testing {

enum class FileCall { Open, Read, Write, Sync, Close, Rename, Unlink, MakeDirectory, SetTimes };

struct SimulatedCrash : std::runtime_error {
    SimulatedCrash() : std::runtime_error("simulated crash") {}
};

class FaultyFileCalls final : public engine::FileCalls {
public:
    struct Fault {
        FileCall call;
        int error = EIO;       // 0: crash instead
        std::string pathPart;  // empty: any path
        int skip = 0;          // matching calls let through first
    };

    void Plan(Fault fault) {
        const std::lock_guard lock(mutex_);
        faults_.push_back(std::move(fault));
    }
    void FailNext(FileCall call, int error, std::string pathPart = {}) { Plan({call, error, std::move(pathPart)}); }
    void CrashAt(FileCall call, int skip = 0) { Plan({call, 0, {}, skip}); }
    // Calls seen so far, by kind.
    int Count(FileCall call) const {
        const std::lock_guard lock(mutex_);
        const auto found = counts_.find(call);
        return found == counts_.end() ? 0 : found->second;
    }

    int Open(const char* path, int flags, mode_t mode) override {
        if (Trip(FileCall::Open, path)) return -1;
        const int fd = real_.Open(path, flags, mode);
        if (fd >= 0) Remember(fd, path);
        return fd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return Trip(FileCall::Read, PathOf(fd)) ? -1 : real_.Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return Trip(FileCall::Write, PathOf(fd)) ? -1 : real_.Write(fd, data, size);
    }
    int Sync(int fd) override { return Trip(FileCall::Sync, PathOf(fd)) ? -1 : real_.Sync(fd); }
    int Close(int fd) override {
        const std::string path = PathOf(fd);
        const bool fail = Trip(FileCall::Close, path);
        real_.Close(fd);  // a failed close still releases the descriptor
        return fail ? -1 : 0;
    }
    int Rename(const char* from, const char* to) override {
        return Trip(FileCall::Rename, std::string(from) + "\n" + to) ? -1 : real_.Rename(from, to);
    }
    int Unlink(const char* path) override { return Trip(FileCall::Unlink, path) ? -1 : real_.Unlink(path); }
    int MakeDirectory(const char* path, mode_t mode) override {
        return Trip(FileCall::MakeDirectory, path) ? -1 : real_.MakeDirectory(path, mode);
    }
    int SetTimes(const char* path, const timespec times[2]) override {
        return Trip(FileCall::SetTimes, path) ? -1 : real_.SetTimes(path, times);
    }

private:
    // True (with errno set) when a planned fault fires; throws for a crash.
    bool Trip(FileCall call, const std::string& path) {
        const std::lock_guard lock(mutex_);
        ++counts_[call];
        for (auto fault = faults_.begin(); fault != faults_.end(); ++fault) {
            if (fault->call != call || path.find(fault->pathPart) == std::string::npos) continue;
            if (fault->skip-- > 0) return false;
            const int error = fault->error;
            faults_.erase(fault);
            if (error == 0) throw SimulatedCrash();
            errno = error;
            return true;
        }
        return false;
    }
    void Remember(int fd, const char* path) {
        const std::lock_guard lock(mutex_);
        paths_[fd] = path;
    }
    std::string PathOf(int fd) const {
        const std::lock_guard lock(mutex_);
        const auto found = paths_.find(fd);
        return found == paths_.end() ? std::string() : found->second;
    }

    engine::FileCalls& real_ = engine::SystemFileCalls::Instance();
    mutable std::mutex mutex_;
    std::vector<Fault> faults_;
    std::map<FileCall, int> counts_;
    std::map<int, std::string> paths_;
};

}  // namespace engine::testing
