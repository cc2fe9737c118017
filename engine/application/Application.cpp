/*
 * Forwards static calls to the state of the running engine, so game code needs no engine object in
 * hand. Nearly everything goes through State() to the current Engine's ApplicationState, which
 * holds the settings, flags and events; the two log receivers come from the engine's LogService
 * instead. Nothing is cached here, so each call acts on the engine that is current at that moment.
 */
#include "engine/application/Application.h"

#include "engine/application/ApplicationState.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// References the facade returns point into this object or its engine's log, so they must not be
// kept beyond that engine's life.
ApplicationState& State() { return Engine::Current().application(); }

}  // namespace

RuntimePlatform Application::platform() { return State().settings().platform; }

// Judged from the configured platform, not the machine: a desktop run with the default Android
// setting counts as mobile, while WebGLPlayer does not.
bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

const std::string& Application::identifier() { return State().settings().identifier; }
const std::string& Application::version() { return State().settings().version; }
const std::string& Application::productName() { return State().settings().productName; }
const std::string& Application::companyName() { return State().settings().companyName; }
// Taken from the state, not from settings(): the path in the settings may be empty, and the state
// holds the resolved one.
const std::string& Application::persistentDataPath() { return State().persistentDataPath(); }
const std::string& Application::temporaryCachePath() { return State().temporaryCachePath(); }
bool Application::isFocused() { return State().isFocused(); }
bool Application::runInBackground() { return State().runInBackground(); }
void Application::SetRunInBackground(bool run) { State().SetRunInBackground(run); }
int Application::targetFrameRate() { return State().targetFrameRate(); }
void Application::SetTargetFrameRate(int rate) { State().SetTargetFrameRate(rate); }
// Only records the request and returns, so the caller's code goes on running; isQuitting() stays
// false until SetQuitting() is called on the state.
void Application::Quit(int exitCode) { State().RequestQuit(exitCode); }
bool Application::isQuitting() { return State().isQuitting(); }
void Application::OpenURL(std::string_view url) { State().OpenUrl(url, Engine::Current().log()); }

// Uses TryCurrent() because a request may come when no engine is running; it is then dropped.
// Otherwise it only sets an atomic flag, which is what lets other threads and signal handlers call
// it.
void Application::RequestLowMemoryNotification() {
    if (Engine* engine = Engine::TryCurrent()) engine->application().RequestLowMemory();
}

base::Event<bool>& Application::focusChanged() { return State().focusChanged; }
base::Event<>& Application::lowMemory() { return State().lowMemory; }
base::Event<>& Application::quitting() { return State().quitting; }

base::Event<const std::string&, const std::string&, LogType>& Application::logMessageReceived() {
    return Engine::Current().log().messageReceived();
}

LockedEvent<const std::string&, const std::string&, LogType>& Application::logMessageReceivedThreaded() {
    return Engine::Current().log().messageReceivedThreaded();
}

}  // namespace engine
