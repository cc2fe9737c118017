#pragma once
// Measures one game: frames and long frames, the average frame rate, the
// average memory in use (sampled once a second of real time) and, when an
// address is given, the average ping to it. A frame is long when it takes
// more than 0.1 s, or (once the normal frames add up to more than 0.1 s)
// more than five average normal frames; long frames stay out of that
// average. The first frame after a return from a pause is not judged, and
// the time away does not count. Start and stop come in pairs. Main thread.

#include "base/Event.h"
#include "base/FieldTable.h"
#include "core/components/QomponentSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/system/ProfilerRecorder.h"

#include <cstdint>
#include <string>

namespace Quellix::Telemon {

class PerformanceTracker : public Ostrel::QomponentSingleton<PerformanceTracker> {
public:
    class DurationTimer {
    public:
        void Start();
        void Stop();
        float GetDuration() const;
        float GetCurrentDuration() const;
        void UserMultitasked() { _recentlyMultitasked = true; }
        void Update();

    private:
        float _startTime = 0;
        float _stopTime = 0;
        bool _isActive = false;
        bool _recentlyMultitasked = false;
    };

    static constexpr float PercentOfAvgFPSToBeConsideredLongFrame = 5.0f;
    static constexpr float LongestAllowedDeltaTime = 0.1f;
    static constexpr double MiB = 1'048'576.0;

    std::int32_t updateRateMS = 1000;
    std::int32_t pingUpdateMS = 1000;
    // Every ping that returned a time (ms).
    base::Event<std::int32_t> OnPingUpdate;

    void StartTracking();
    void StartTracking(const std::string& ipv4Address);
    void StopTracking();
    bool IsTracking() const { return _isTracking; }
    // Starts (or restarts) the ping sampler; an empty address is an error and starts nothing.
    void TrackPing(const std::string& serverIPv4);

    float GetAverageFPS() const;
    float GetCurrentAverageFPS() const;
    float GetAverageSystemUsedRam() const;
    float GetAverageGCRam() const;
    float GetAveragePing() const;
    float GetTimeSec() const { return _duration.GetDuration(); }
    float GetCurrentTimeSec() const { return _duration.GetCurrentDuration(); }
    std::int32_t LongFrameCount() const { return _longFrameCount; }
    std::int32_t FrameCount() const { return _frameCount; }
    // Memory samples of the current (or last) game.
    std::int32_t SampleCount() const { return _updateCount; }
    void UpdatePing(std::int32_t newPing);

    // Real seconds from the start to the marked launch: the first call marks it.
    static float MarkAppLaunch();
    static float GetAmbitAppLaunchTime();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::Routine MemorySampler();
    engine::Routine PingSampler(std::string address);
    void HaltSamplers();

    bool _isTracking = false;
    engine::ProfilerRecorder _totalRamRecorder;
    DurationTimer _duration;
    static inline float _ambitAppLaunchTime = 0;
    static inline bool _appLaunchMarked = false;
    std::int32_t _frameCount = 0;
    float _totalPing = 0;
    std::int32_t _pingUpdateCount = 0;
    double _gCUsedRamMb = 0;
    double _totalRamMb = 0;
    std::int32_t _updateCount = 0;
    std::int32_t _longFrameCount = 0;
    float _deltaTimeSum = 0;
    double _deltaTimeAvg = 0;
    std::string _pingRunnerKey;
    std::string _ramRunnerKey;
    bool _recentlyMultitasked = false;
    float _currentDeltaTime = 0;
    base::EventToken _pingToken;
};
VORNAK_FIELDS_DERIVED(PerformanceTracker, Ostrel::QomponentSingleton<PerformanceTracker>, updateRateMS, pingUpdateMS)

}  // namespace Quellix::Telemon
