#pragma once
// The debug overlay's counters: one engine profiler recorder and its
// statistics per counter name. An invalid counter is logged once and the
// others go on.

#include "base/Dictionary.h"
#include "engine/system/ProfilerRecorder.h"
#include "framework/telemon/Statistics.h"

#include <cstdint>
#include <string>

namespace Quellix::Telemon {

enum class ProfilerCategory : std::int32_t { Memory = 0, Scripts = 1 };

class ProfileRecorderTracker {
public:
    struct StatRecorder {
        engine::ProfilerRecorder recorder;
        Telemon::Statistics statistics;
    };

    ~ProfileRecorderTracker() { Dispose(); }

    // Ignored for a name already present.
    void AddRecorder(const std::string& profilerName, ProfilerCategory category, std::int32_t sampleCount);
    void Update();
    // "<name>: <display string>" a line.
    std::string DisplayStrings() const;
    std::string ToString() const;
    void Dispose();

    const base::Dictionary<std::string, StatRecorder>& Recorders() const { return _recorders; }

private:
    base::Dictionary<std::string, StatRecorder> _recorders;
};

}  // namespace Quellix::Telemon
