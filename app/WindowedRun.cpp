/*
 * Opens a window, joins it and the sound device to the engine, and runs the real-time loop until
 * it ends. The pumps and the attachment refer to the window, so they are declared after it and
 * destroyed before it.
 */
#include "app/WindowedRun.h"

#include "app/SignalPump.h"
#include "base/Exceptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/LogService.h"
#include "engine/loop/RealtimeDriver.h"
#include "engine/render/SdlWindowPump.h"
#include "engine/render/Window.h"
#include "engine/render/WindowAttachment.h"
#include "engine/runtime/Engine.h"

#include <optional>

namespace vornak::app {

bool RunWindowed(engine::Engine& engine, long frames) {
    // An optional lets the window be constructed inside the try block and still live until the
    // function returns.
    std::optional<engine::Window> window;
    try {
        window.emplace(engine::Window::Options{});
    } catch (const base::InvalidOperationException& e) {
        engine.log().Write(engine::LogType::Error, engine::LogOption::None, e.what());
        return false;
    }
    const engine::WindowAttachment shown(*window, engine.render());
    // The system's sound device; without one (logged) the silent driver, so
    // sounds still end when they should.
    engine::AudioSystem& audio = engine.audio();
    if (!audio.Open({.driver = ""})) audio.Open({});
    engine::SdlWindowPump windowPump(*window, engine.application(), &engine.input());
    SignalPump pump(windowPump);
    engine::RealtimeDriver(engine, pump).Run(frames);
    return true;
}

}  // namespace vornak::app
