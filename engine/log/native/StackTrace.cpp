/*
 * Captures the calling thread's stack with backtrace and turns it into one line of text per frame.
 */
#include "engine/log/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string CaptureStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // backtrace_symbols returns one malloc block holding the strings too, so a single free
    // releases it all; on failure it returns null.
    const std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    std::string text;
    // This function's own frame is not part of the trace.
    for (int i = 1 + skip; i < count; ++i) {
        if (symbols != nullptr) {
            text += symbols.get()[i];
        } else {
            text += "[unknown]";
        }
        text += '\n';
    }
    return text;
}

}  // namespace engine
