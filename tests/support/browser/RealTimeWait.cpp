#include "tests/support/RealTimeWait.h"

#include <emscripten/emscripten.h>

namespace engine::testing {

// The browser runs its events while the page test program sleeps.
void LetRealTimePass(std::chrono::milliseconds time) { emscripten_sleep(static_cast<unsigned>(time.count())); }

}  // namespace engine::testing
