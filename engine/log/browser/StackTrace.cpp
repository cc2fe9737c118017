#include "engine/log/StackTrace.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace engine {

// The page has no native frames to walk; the JavaScript engine's stack, with
// the WebAssembly functions named, stands in for them.
std::string CaptureStackTrace(int skip) {
    const int flags = EM_LOG_C_STACK | EM_LOG_JS_STACK;
    const int size = emscripten_get_callstack(flags, nullptr, 0);
    if (size <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(size));
    emscripten_get_callstack(flags, buffer.data(), size);
    std::string text(buffer.data());
    // The first lines are this function and the runtime's own.
    for (int i = 0; i < 1 + skip; ++i) {
        const std::size_t end = text.find('\n');
        if (end == std::string::npos) break;
        text.erase(0, end + 1);
    }
    return text;
}

}  // namespace engine
