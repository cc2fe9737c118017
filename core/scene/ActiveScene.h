#pragma once
// The scene hub's process-wide face. Only its flags exist so far: playing
// while the hub runs its frames (frame-based time conversions then use the
// engine's measured frame times), and quitting once the engine reported that
// the application quits (the routine runner then refuses everything).

namespace Quellix::Ostrel {

class ActiveScene {
public:
    static bool IsPlaying() { return s_Playing && !s_Quitting; }
    // Set by the hub as it starts and stops.
    static void SetPlaying(bool playing) { s_Playing = playing; }

    static bool IsQuitting() { return s_Quitting; }
    static void SetQuitting(bool quitting) { s_Quitting = quitting; }

private:
    static inline bool s_Playing = false;
    static inline bool s_Quitting = false;
};

}  // namespace Quellix::Ostrel
