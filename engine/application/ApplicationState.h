#pragma once
// The application's facts and its state: focus, pause, frame rate, running
// in the background, quit requests, and the notifications the game listens to.

#include "base/Event.h"
#include "engine/application/ApplicationSettings.h"
#include "engine/application/ScreenState.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogService;

class ApplicationState {
public:
    explicit ApplicationState(ApplicationSettings settings);

    const ApplicationSettings& settings() const { return settings_; }
    const std::string& persistentDataPath() const { return persistentDataPath_; }
    const std::string& temporaryCachePath() const { return temporaryCachePath_; }

    bool isFocused() const { return focused_; }
    bool isPaused() const { return paused_; }
    bool runInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool run) { runInBackground_ = run; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

    ScreenState& screen() { return screen_; }

    bool quitRequested() const { return quitRequested_; }
    // From the first quit notification on.
    bool isQuitting() const { return quitting_; }
    void SetQuitting() { quitting_ = true; }
    int exitCode() const { return exitCode_; }
    void RequestQuit(int exitCode);

    // Any thread (also a signal handler): a low-memory notification for the next frame.
    void RequestLowMemory() { lowMemoryRequested_.store(true, std::memory_order_relaxed); }
    bool TakeLowMemoryRequest() { return lowMemoryRequested_.exchange(false, std::memory_order_relaxed); }

    // The schemes an address may open with; others are logged and refused.
    static constexpr std::array<std::string_view, 4> kUrlSchemes = {"http", "https", "mailto", "market"};
    // Records the address and hands it to the opener (none, as in headless
    // runs and tests: recorded only). False when refused.
    bool OpenUrl(std::string_view address, LogService& log);
    void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    void SetFocused(bool focused) { focused_ = focused; }
    void SetPaused(bool paused) { paused_ = paused; }

    base::Event<bool> focusChanged;
    base::Event<> lowMemory;
    base::Event<> quitting;

private:
    ApplicationSettings settings_;
    std::string persistentDataPath_;
    std::string temporaryCachePath_;
    bool focused_ = false;
    bool paused_ = false;
    bool runInBackground_ = false;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool quitting_ = false;
    ScreenState screen_;
    std::function<void(const std::string&)> urlOpener_;
    std::vector<std::string> openedUrls_;
    int exitCode_ = 0;
    std::atomic<bool> lowMemoryRequested_{false};
};

}  // namespace engine
