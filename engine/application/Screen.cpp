/*
 * Passes static screen calls to the ScreenState inside the current engine's ApplicationState. It
 * is looked up anew on each call, so values read earlier may be outdated after a turn: width and
 * height can swap when SetOrientation is called.
 */
#include "engine/application/Screen.h"

#include "engine/application/ApplicationState.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

ScreenState& State() { return Engine::Current().application().screen(); }

}  // namespace

int Screen::width() { return State().width(); }
int Screen::height() { return State().height(); }
float Screen::dpi() { return State().dpi(); }
int Screen::currentRefreshRate() { return State().refreshRate(); }
ScreenOrientation Screen::orientation() { return State().orientation(); }
void Screen::SetOrientation(ScreenOrientation orientation) { State().SetOrientation(orientation); }
int Screen::sleepTimeout() { return State().sleepTimeout(); }
void Screen::SetSleepTimeout(int timeout) { State().SetSleepTimeout(timeout); }

}  // namespace engine
