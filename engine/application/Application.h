#pragma once
// The engine's static application facade: facts of the build and the
// device, the data folders, focus, pause, low memory and quitting, frame
// rate and running in the background, and the log receivers.
//
// Notifications, on the main thread:
//  - focus: OnApplicationFocus of the components, then `focusChanged`; one
//    "focus gained" comes right after launch, before the first frame;
//  - pause and resume: OnApplicationPause of the components;
//  - low memory: `lowMemory` (at the start of a frame when requested from
//    another thread or a signal; on Linux SIGUSR1 is the debug trigger);
//  - quitting: OnApplicationQuit of the components, then `quitting`, then
//    every object is destroyed with its hooks.

#include "base/Event.h"
#include "engine/application/RuntimePlatform.h"
#include "engine/log/LockedEvent.h"
#include "engine/log/LogType.h"

#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor() { return false; }
    static bool isPlaying() { return true; }
    // The bundle identifier and version.
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& productName();
    static const std::string& companyName();
    // Folders without a trailing separator; they exist.
    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();

    static bool isFocused();
    static bool runInBackground();
    static void SetRunInBackground(bool run);
    // -1: as fast as the platform allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int rate);

    // Ends the frame loop after the current frame.
    static void Quit(int exitCode = 0);
    // True from the first quit notification on.
    static bool isQuitting();
    // Opens an address in the system's browser (http, https, mailto, market;
    // others are logged and refused). Headless it is only recorded.
    static void OpenURL(std::string_view url);
    // Thread-safe and signal-safe.
    static void RequestLowMemoryNotification();

    static base::Event<bool>& focusChanged();
    static base::Event<>& lowMemory();
    static base::Event<>& quitting();
    // (text, stack trace, type): entries written on the main thread.
    static base::Event<const std::string&, const std::string&, LogType>& logMessageReceived();
    // (text, stack trace, type): every entry, on the thread that wrote it.
    static LockedEvent<const std::string&, const std::string&, LogType>& logMessageReceivedThreaded();
};

}  // namespace engine
