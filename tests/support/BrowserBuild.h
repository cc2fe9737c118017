#pragma once
// What a test program of the browser build cannot have: more threads (the
// page runs one), a child process, the process's own standard streams to
// capture, a zone set through TZ (the zone is the browser's), an audio device
// under node, file times and permissions of the host's files, glibc's error
// texts, debug-build-only log lines (it is a release build). A test that
// needs one of them says so and is skipped there, with the reason shown.

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define VORNAK_SKIP_IN_BROWSER_BUILD(reason) GTEST_SKIP() << "not in the browser build: " << (reason)
#else
#define VORNAK_SKIP_IN_BROWSER_BUILD(reason) static_cast<void>(0)
#endif

namespace engine::testing {

// For the few expectations where the browser decides differently (the
// network back ends' headers say where).
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowserBuild = true;
#else
inline constexpr bool kBrowserBuild = false;
#endif

}  // namespace engine::testing
