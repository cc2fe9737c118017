#pragma once
// Profiling hooks kept in call sites; they measure nothing.

#include <string_view>

namespace Quellix::Ambit {

struct Profiler {
    static void BeginSample(std::string_view) {}
    static void BeginSample(std::string_view, std::string_view, const void*) {}
    static void EndSample() {}
};

struct GameTime {
    static float DeltaTime();
};

}  // namespace Quellix::Ambit
