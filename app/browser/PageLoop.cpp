/*
 * Runs the engine from the browser's frame callbacks. RunPageLoop stores the engine and scene in a
 * process-wide page and starts loading the persistent folder; Start then launches the engine and
 * sets the loop, and Frame runs once per callback. A quit or an exception cancels the loop and
 * releases the page.
 */
#include "app/browser/PageLoop.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "engine/application/Application.h"
#include "engine/application/ApplicationState.h"
#include "engine/files/browser/PageStorage.h"
#include "engine/time/ClockService.h"

namespace vornak::app {
namespace {

struct Page {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<PageScene> scene;  // its systems go before the engine shuts down
    PageCanvas canvas;
    std::int64_t last = 0;
    long frames = 0;
};

// The page's one frame loop, which outlives main(): process-wide by nature.
std::unique_ptr<Page> page;

void SetTitle(const std::string& title) {
    // clang-format off
    EM_ASM({ if (typeof document !== 'undefined') document.title = UTF8ToString($0); }, title.c_str());
    // clang-format on
}

void Stop(const std::string& title) {
    emscripten_cancel_main_loop();
    SetTitle(title);
}

void Fail(const char* what) {
    emscripten_log(EM_LOG_ERROR, "vornak: the frame loop stopped: %s", what);
    Stop("vornak failed");
    // The page's shell shows it (app/browser/shell.html).
    // clang-format off
    EM_ASM({
        if (typeof vornakShowMessage === 'function') {
            vornakShowMessage('The game stopped after an error. Reload the page to try again.');
        }
    });
    // clang-format on
    page.reset();
}

void Frame() {
    try {
        engine::Engine& engine = *page->engine;
        if (engine.application().quitRequested()) {
            // The scene goes first, while the engine its systems are attached to is still running.
            page->scene.reset();
            engine.Shutdown();
            Stop("vornak stopped");
            // Destroys the engine that the local reference names, so the function must return
            // without touching it.
            page.reset();
            return;
        }
        if (page->scene) page->canvas.Follow(page->scene->window(), engine.application().screen());
        const std::int64_t start = engine.clock().StopwatchTimestamp();
        // Subtracts as integers before converting, since large timestamps turned into floats would
        // lose the small difference. A gap of a fiftieth of the frequency gives 0.02 seconds.
        engine.RunFrame(static_cast<float>(start - page->last) / engine::ClockService::kStopwatchFrequency);
        page->last = start;
        SetTitle("vornak frame " + std::to_string(++page->frames));
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("an exception that is not a std::exception");
    }
}

void Start() {
    try {
        page->engine->Launch();
        if (page->scene) page->scene->Show();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    // Taken after the launch, so the first frame's time does not include it.
    page->last = page->engine->clock().StopwatchTimestamp();
    // clang-format off
    EM_ASM({
        if (typeof window !== 'undefined') {
            window.addEventListener('pagehide', function(event) {
                if (!event.persisted) Module._vornak_quit();
            });
        }
    });
    // clang-format on
    // Frames at the page's own rate; main() has returned and the page keeps the loop.
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

void RunPageLoop(std::unique_ptr<engine::Engine> engine, std::unique_ptr<PageScene> scene) {
    page = std::make_unique<Page>();
    page->scene = std::move(scene);
    page->engine = std::move(engine);
    // The parameter is empty after the move, so the engine is reached through the page, which must
    // be filled before Start can run.
    engine::Engine& started = *page->engine;
    engine::LoadPersistentFolder(started.application().persistentDataPath(), started.log(), &Start);
}

}  // namespace vornak::app

// C linkage and the keep-alive mark preserve the name that the page's script calls as
// Module._vornak_quit.
extern "C" EMSCRIPTEN_KEEPALIVE void vornak_quit() { engine::Application::Quit(); }
