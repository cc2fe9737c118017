#pragma once
// What the last file operation of Filesystem came to.

#include <cstdint>

namespace Quellix::Ostrel {

enum class IOResult : int32_t {
    None = -1,  // nothing recorded since start-up
    Success = 0,
    PathNotFound = 1,
    PathNotValid = 2,
    FileAlreadyInUse = 3,
    NotPermitted = 4,
    DiskFull = 5,
    UnknownFailure = 6,
};

}  // namespace Quellix::Ostrel
