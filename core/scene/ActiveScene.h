#pragma once
// The scene hub's process-wide face. Only the playing state exists so far:
// true while the hub runs its frames, which is when frame-based time
// conversions may use the engine's measured frame times.

namespace Quellix::Ostrel {

class ActiveScene {
public:
    static bool IsPlaying() { return s_Playing; }
    // Set by the hub as it starts and stops.
    static void SetPlaying(bool playing) { s_Playing = playing; }

private:
    static inline bool s_Playing = false;
};

}  // namespace Quellix::Ostrel
