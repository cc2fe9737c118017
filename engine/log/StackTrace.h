#pragma once
// The call stack of the calling thread as text, one frame a line, innermost
// first after `skip` frames: natively "binary(function+offset) [address]",
// with symbol names where the binary exports them; in the page, the
// JavaScript engine's frames.

#include <string>

namespace engine {

std::string CaptureStackTrace(int skip = 0);

}  // namespace engine
