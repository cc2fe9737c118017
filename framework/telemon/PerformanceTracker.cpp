/*
 * Gathers frame, memory and ping figures over a tracking run and gives their averages.
 * StartTracking clears the totals and starts the timer and memory sampler; Update counts frames,
 * while the samplers run as coroutines on the active scene's runner; StopTracking fixes the
 * duration and halts them. Ping samples travel through OnPingUpdate, so other listeners can get
 * them too.
 */
#include "framework/telemon/PerformanceTracker.h"

#include "core/scene/ActiveScene.h"
#include "engine/log/Debug.h"
#include "engine/routine/Waits.h"
#include "engine/system/Ping.h"
#include "engine/time/Time.h"

namespace Quellix::Telemon {
namespace {

using Ostrel::ActiveScene;

float Ratio(std::int32_t count, float seconds) {
    // 120 frames in 2 s give 60; no frames or no time gives 0 instead of a division by zero.
    return count == 0 || seconds == 0 ? 0.0f : static_cast<float>(count) / seconds;
}

}  // namespace

void PerformanceTracker::DurationTimer::Start() {
    _isActive = true;
    _startTime = engine::Time::unscaledTime();
}

void PerformanceTracker::DurationTimer::Stop() {
    if (!_isActive) return;
    _stopTime = engine::Time::unscaledTime();
    _isActive = false;
}

float PerformanceTracker::DurationTimer::GetDuration() const {
    // Reads 0 while a restarted timer runs, as the earlier stop is not later than the new start;
    // GetCurrentDuration serves a running timer.
    return _startTime < _stopTime ? _stopTime - _startTime : 0.0f;
}

float PerformanceTracker::DurationTimer::GetCurrentDuration() const {
    const float now = engine::Time::realtimeSinceStartup();
    return now > _startTime ? now - _startTime : 0.0f;
}

void PerformanceTracker::DurationTimer::Update() {
    if (!_recentlyMultitasked) return;
    // Moving the start forward by this frame's length removes it from the duration: a start of 5
    // and a frame of 30 s give 35.
    _startTime += engine::Time::unscaledDeltaTime();
    _recentlyMultitasked = false;
}

void PerformanceTracker::StartTracking() {
    _isTracking = true;
    _duration.Start();
    _frameCount = 0;
    _totalRamRecorder = engine::ProfilerRecorder::StartNew(engine::ProfilerRecorder::kSystemUsedMemory);
    ActiveScene::Routines().RunWithGuid(std::make_shared<engine::Routine>(MemorySampler()), _ramRunnerKey);
    _pingToken = OnPingUpdate.Add([this](std::int32_t ping) { UpdatePing(ping); });
    _totalPing = 0;
    _pingUpdateCount = 0;
    _deltaTimeAvg = 0;
    _gCUsedRamMb = 0;
    _totalRamMb = 0;
    _updateCount = 0;
    _longFrameCount = 0;
    _deltaTimeSum = 0;
}

void PerformanceTracker::StartTracking(const std::string& ipv4Address) {
    TrackPing(ipv4Address);
    StartTracking();
}

void PerformanceTracker::StopTracking() {
    _isTracking = false;
    _duration.Stop();
    _totalRamRecorder.Dispose();
    // Halts the ping sampler too, so a later run needs TrackPing again for ping figures.
    HaltSamplers();
    OnPingUpdate.Remove(_pingToken);
}

void PerformanceTracker::HaltSamplers() {
    if (!_pingRunnerKey.empty()) ActiveScene::Routines().Halt(_pingRunnerKey);
    if (!_ramRunnerKey.empty()) ActiveScene::Routines().Halt(_ramRunnerKey);
}

void PerformanceTracker::TrackPing(const std::string& serverIPv4) {
    if (serverIPv4.empty()) {
        engine::Debug::LogError("An empty ipv4 was given. Likely meaning unable to resolve hostname to ipv4");
        return;
    }
    // Ends the earlier sampler first, so only one address is pinged at a time.
    if (!_pingRunnerKey.empty()) ActiveScene::Routines().Halt(_pingRunnerKey);
    ActiveScene::Routines().RunWithGuid(std::make_shared<engine::Routine>(PingSampler(serverIPv4)), _pingRunnerKey);
}

void PerformanceTracker::Update() {
    if (!_isTracking) return;
    _duration.Update();
    ++_frameCount;
    const float d = engine::Time::unscaledDeltaTime();
    _currentDeltaTime = d;
    // The first frame after a pause is neither counted as long nor added to the sum, as its length
    // could distort both.
    if (_recentlyMultitasked) {
        _recentlyMultitasked = false;
    } else if (d > LongestAllowedDeltaTime) {
        ++_longFrameCount;
    } else if (_deltaTimeSum > LongestAllowedDeltaTime &&
               d > PercentOfAvgFPSToBeConsideredLongFrame * static_cast<float>(_deltaTimeAvg)) {
        // Reached only once the sum of normal frames exceeds LongestAllowedDeltaTime, so the
        // average has some weight before frames are judged against it.
        ++_longFrameCount;
    } else {
        _deltaTimeSum += d;
        // Long frames are left out of the divisor as out of the sum: 100 frames with 4 long ones
        // divide by 96. This frame is not long, so the divisor is at least 1.
        _deltaTimeAvg = _deltaTimeSum / static_cast<float>(_frameCount - _longFrameCount);
    }
}

void PerformanceTracker::OnApplicationPause(bool paused) {
    if (paused) return;
    _recentlyMultitasked = true;
    _duration.UserMultitasked();
}

void PerformanceTracker::OnDestroy() {
    if (_isTracking) StopTracking();
    // TrackPing can start a sampler without StartTracking, so it is halted here as well.
    if (!_pingRunnerKey.empty()) ActiveScene::Routines().Halt(_pingRunnerKey);
    QomponentSingleton::OnDestroy();
}

engine::Routine PerformanceTracker::MemorySampler() {
    while (true) {
        _totalRamMb += static_cast<float>(_totalRamRecorder.LastValue() / MiB);
        _gCUsedRamMb += static_cast<float>(static_cast<double>(engine::ProfilerRecorder::Read(1)) / MiB);
        // One count serves both memory sums, so they must grow together.
        ++_updateCount;
        co_await engine::WaitForSecondsRealtime{static_cast<float>(updateRateMS) / 1000.0f};
    }
}

// The address is taken by value because the coroutine can outlive the caller's string.
engine::Routine PerformanceTracker::PingSampler(std::string address) {
    while (true) {
        const engine::Ping ping(address);
        co_await engine::WaitForSecondsRealtime{static_cast<float>(pingUpdateMS) / 1000.0f};
        while (!ping.isDone()) co_await engine::NextFrame{};
        // A time of 0 or below is not reported and so does not lower the average.
        if (ping.time() > 0) OnPingUpdate.Invoke(ping.time());
    }
}

void PerformanceTracker::UpdatePing(std::int32_t newPing) {
    if (!_isTracking) return;
    _totalPing += static_cast<float>(newPing);
    ++_pingUpdateCount;
}

float PerformanceTracker::GetAverageFPS() const { return Ratio(_frameCount, _duration.GetDuration()); }
float PerformanceTracker::GetCurrentAverageFPS() const { return Ratio(_frameCount, _duration.GetCurrentDuration()); }

float PerformanceTracker::GetAverageSystemUsedRam() const {
    return _updateCount == 0 ? 0.0f : static_cast<float>(_totalRamMb / _updateCount);
}

float PerformanceTracker::GetAverageGCRam() const {
    return _updateCount == 0 ? 0.0f : static_cast<float>(_gCUsedRamMb / _updateCount);
}

float PerformanceTracker::GetAveragePing() const {
    return _pingUpdateCount == 0 ? 0.0f : _totalPing / static_cast<float>(_pingUpdateCount);
}

// Only the first call records the time; a later one logs an error and returns the first value.
float PerformanceTracker::MarkAppLaunch() {
    if (_appLaunchMarked) {
        engine::Debug::LogError("Please only call this once, call the function to get the app launch time otherwise");
        return _ambitAppLaunchTime;
    }
    _appLaunchMarked = true;
    _ambitAppLaunchTime = engine::Time::realtimeSinceStartup();
    return _ambitAppLaunchTime;
}

float PerformanceTracker::GetAmbitAppLaunchTime() {
    if (!_appLaunchMarked) {
        engine::Debug::LogError("App Launch Time not marked");
        return 0;
    }
    return _ambitAppLaunchTime;
}

}  // namespace Quellix::Telemon
