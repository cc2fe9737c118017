/*
 * Samples a set of profiler counters at a fixed interval and draws their text on the debug GUI.
 * Initialize creates the tracker; until then Update, OnGUI and OnDestroy skip it, so the component
 * may sit idle in a scene.
 */
#include "framework/telemon/DebugPerformanceManager.h"

#include "engine/debuggui/DebugGui.h"
#include "engine/time/Time.h"

namespace Quellix::Telemon {

void DebugPerformanceManager::Initialize(float interval) {
    _tracker = std::make_unique<Telemon::ProfileRecorderTracker>();
    _interval = interval;
    _lastTime = engine::Time::unscaledTime();
}

void DebugPerformanceManager::Initialize(float interval, std::int32_t stdevSampleCount) {
    // Comes first because it creates the fresh tracker that the recorders are added to.
    Initialize(interval);
    _tracker->AddRecorder("GC Used Memory", ProfilerCategory::Memory, stdevSampleCount);
    _tracker->AddRecorder("Total Reserved Memory", ProfilerCategory::Memory, stdevSampleCount);
    _tracker->AddRecorder("PlayerLoop", ProfilerCategory::Scripts, stdevSampleCount);
}

void DebugPerformanceManager::Update() {
    if (!_tracker) return;
    const float now = engine::Time::unscaledTime();
    // Unscaled time keeps the sampling going while the game's time scale is 0.
    if (now - _lastTime <= _interval) return;
    _lastTime = now;
    _tracker->Update();
}

// Restarts the interval on pausing and on resuming, so the time away does not count towards it.
void DebugPerformanceManager::OnApplicationPause(bool) { _lastTime = engine::Time::unscaledTime(); }

void DebugPerformanceManager::OnGUI() {
    if (!debugMode || !_tracker) return;
    const std::string text = _tracker->DisplayStrings();
    engine::DebugGui::TextArea(engine::Rect(10, 10, 375, static_cast<float>(text.size())), text);
}

void DebugPerformanceManager::OnDestroy() {
    QomponentSingleton::OnDestroy();
    if (_tracker) _tracker->Dispose();
}

}  // namespace Quellix::Telemon
