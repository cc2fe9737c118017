#include "app/WindowedRun.h"

#include "app/SignalPump.h"
#include "base/Exceptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/log/LogService.h"
#include "engine/loop/RealtimeDriver.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindowPump.h"
#include "engine/render/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <optional>

namespace vornak::app {

bool RunWindowed(engine::Engine& engine, long frames) {
    std::optional<engine::Window> window;
    try {
        window.emplace(engine::Window::Options{});
    } catch (const base::InvalidOperationException& e) {
        engine.log().Write(engine::LogType::Error, engine::LogOption::None, e.what());
        return false;
    }
    engine::RenderSystem render(engine, window->TakeDevice());
    engine::UiSystem ui(engine, &render);
    engine::InputSystem input(engine);
    // The system's sound device; without one (logged) the silent driver, so
    // sounds still end when they should.
    std::optional<engine::AudioSystem> audio;
    audio.emplace(engine, engine::AudioSystem::Options{.driver = ""});
    if (!audio->ready()) {
        audio.reset();
        audio.emplace(engine, engine::AudioSystem::Options{});
    }
    engine::SdlWindowPump windowPump(*window, engine.application(), &input);
    SignalPump pump(windowPump);
    engine::RealtimeDriver(engine, pump).Run(frames);
    return true;
}

}  // namespace vornak::app
