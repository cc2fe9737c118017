// The vornak executable: the desktop stand-in for the phone build, or a
// headless run of the frame loop for tests and servers without a display.
#include "app/LoadHooks.h"
#include "app/Signals.h"
#include "app/StartupScene.h"
#ifdef __EMSCRIPTEN__
#include "app/browser/PageLoop.h"
#endif
#include "engine/application/Application.h"
#include "engine/application/ApplicationState.h"
#include "engine/loop/HeadlessDriver.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockService.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct Options {
    bool headless = false;
#ifdef __EMSCRIPTEN__
    bool webgl = true;  // the browser build's behaviour
#else
    bool webgl = false;
#endif
    long frames = -1;    // -1: until the game quits
};

void PrintUsage() {
    std::fputs("usage: vornak [--headless] [--frames N] [--webgl]\n", stderr);
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--webgl") {
            options.webgl = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || options.frames < 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Headless: frames as fast as they go, each with the fixed frame time.
// Otherwise (until the window arrives) the frames keep to the target frame
// rate with the real frame time.
void RunFrames(engine::Engine& engine, const Options& options) {
    if (options.headless) {
        engine::HeadlessDriver driver(engine);
        for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (vornak::app::QuitSignalled()) engine::Application::Quit();
            if (driver.Step(1) == 0) break;
        }
        return;
    }
    const engine::ClockService& clock = engine.clock();
    std::int64_t last = clock.StopwatchTimestamp();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (vornak::app::QuitSignalled()) engine::Application::Quit();
        if (engine.application().quitRequested()) break;
        const int rate = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
        const auto budget = std::chrono::nanoseconds(engine::ClockService::kStopwatchFrequency / rate);
        const std::int64_t now = clock.StopwatchTimestamp();
        const auto spent = std::chrono::nanoseconds(now - last);
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
        const std::int64_t start = clock.StopwatchTimestamp();
        engine.RunFrame(static_cast<float>(start - last) / engine::ClockService::kStopwatchFrequency);
        last = start;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    std::printf("vornak %s\n", VORNAK_VERSION);
    std::fflush(stdout);

    engine::EngineSettings settings;
    settings.application.version = VORNAK_VERSION;
    // The desktop build stands in for the phone build; the switch gives the browser build's platform.
    settings.application.platform = options.webgl ? engine::RuntimePlatform::WebGLPlayer : engine::RuntimePlatform::Android;
    settings.assetsPath = VORNAK_ASSETS_DIR;
    auto engine = std::make_unique<engine::Engine>(std::move(settings));
    vornak::app::RegisterLoadHooks(*engine);
    vornak::app::RegisterScenes(*engine);
    vornak::app::InstallSignalHandlers();
    engine->Launch();
#ifdef __EMSCRIPTEN__
    if (!options.headless) {
        vornak::app::RunPageLoop(std::move(engine));
        return 0;
    }
#endif
    RunFrames(*engine, options);
    engine->Shutdown();
    return engine->application().exitCode();
}
