/*
 * Samples named engine counters into statistics of their own and renders the results as text.
 * AddRecorder starts a counter, and each Update then takes one value per valid counter, so the
 * rate of Update calls decides how much time the ring of samples spans.
 */
#include "framework/telemon/ProfileRecorderTracker.h"

#include "core/log/Qonsole.h"

namespace Quellix::Telemon {

void ProfileRecorderTracker::AddRecorder(const std::string& profilerName, ProfilerCategory category,
                                         std::int32_t sampleCount) {
    // Tested before StartNew, so a repeated name starts no second engine recorder and keeps the
    // statistics gathered so far.
    if (_recorders.ContainsKey(profilerName)) return;
    // The engine's counters carry no unit: memory counters count bytes, the others time.
    const ProfilerMarkerDataUnit unit =
        category == ProfilerCategory::Memory ? ProfilerMarkerDataUnit::Bytes : ProfilerMarkerDataUnit::TimeNanoseconds;
    _recorders.Add(profilerName, StatRecorder{engine::ProfilerRecorder::StartNew(
                                                  profilerName, 1, engine::ProfilerRecorderOptions::StartImmediately),
                                              Statistics(sampleCount, unit)});
}

void ProfileRecorderTracker::Update() {
    for (auto& [name, stat] : _recorders) {
        if (stat.recorder.Valid()) {
            stat.statistics.Record(stat.recorder.LastValue());
        } else {
            Ostrel::Qonsole::ErrorOnce("Invalid Release Profiler: " + name);
        }
    }
}

std::string ProfileRecorderTracker::DisplayStrings() const {
    std::string lines;
    for (const auto& [name, stat] : _recorders) lines += name + ": " + stat.statistics.DisplayString() + "\n";
    return lines;
}

std::string ProfileRecorderTracker::ToString() const {
    std::string joined;
    for (const auto& [name, stat] : _recorders) {
        // An entry's text always holds its separators, so an empty string here can only mean the
        // first entry.
        if (!joined.empty()) joined += ",";
        joined += stat.statistics.ToString();
    }
    return joined;
}

void ProfileRecorderTracker::Dispose() {
    // A second call, such as the destructor's after an explicit Dispose, finds no entries and does
    // nothing.
    for (auto& [name, stat] : _recorders) stat.recorder.Dispose();
    _recorders.Clear();
}

}  // namespace Quellix::Telemon
