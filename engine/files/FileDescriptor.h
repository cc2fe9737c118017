#pragma once
// An open file of the file calls, closed on every path out. Each operation
// answers false with `failure` filled in; none throws.

#include <string>
#include <string_view>

#include "engine/files/FileCalls.h"
#include "engine/files/FileFailure.h"

namespace engine {

class FileDescriptor {
public:
    FileDescriptor(FileCalls& calls, const std::filesystem::path& path, int flags, mode_t mode, FileFailure& failure);
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    bool WriteAll(std::string_view content);
    // Everything from the current position to the end.
    bool ReadAll(std::string& content);
    bool Sync();
    // Closing reports write-back errors that the flush may not have seen.
    bool Close();

private:
    bool Fail(std::string_view what);

    FileCalls& calls_;
    std::filesystem::path path_;
    FileFailure& failure_;
    int fd_;
};

}  // namespace engine
