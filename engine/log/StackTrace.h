#pragma once
// The native call stack of the calling thread as text, one frame a line
// ("binary(function+offset) [address]"), innermost first after `skip`
// frames. Symbol names appear where the binary exports them.

#include <string>

namespace engine {

std::string CaptureStackTrace(int skip = 0);

}  // namespace engine
