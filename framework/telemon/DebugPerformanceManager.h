#pragma once
// The debug overlay of profiler counters: after Initialize it samples its
// counters every `interval` seconds of unscaled time and, in debug mode,
// shows their statistics in a text area of the debug GUI. Nothing before
// Initialize; no code of the game calls it.

#include "base/FieldTable.h"
#include "core/components/QomponentSingleton.h"
#include "framework/telemon/ProfileRecorderTracker.h"

#include <cstdint>
#include <memory>

namespace Quellix::Telemon {

class DebugPerformanceManager : public Ostrel::QomponentSingleton<DebugPerformanceManager> {
public:
    bool debugMode = false;

    void Initialize(float interval);
    // Also the three counters "GC Used Memory", "Total Reserved Memory" and "PlayerLoop".
    void Initialize(float interval, std::int32_t stdevSampleCount);
    Telemon::ProfileRecorderTracker* ProfileRecorderTracker() const { return _tracker.get(); }

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Telemon::ProfileRecorderTracker> _tracker;
    float _interval = 0;
    float _lastTime = 0;
};
VORNAK_FIELDS_DERIVED(DebugPerformanceManager, Ostrel::QomponentSingleton<DebugPerformanceManager>, debugMode)

}  // namespace Quellix::Telemon
