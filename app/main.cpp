// The vornak executable: the desktop stand-in for the phone build, or a
// headless run of the frame loop for tests and servers without a display.
#include "app/GameScenes.h"
#include "app/LoadHooks.h"
#include "app/PageCallOption.h"
#include "app/SdkStandIns.h"
#include "app/Signals.h"
#include "app/WindowedRun.h"
#ifdef __EMSCRIPTEN__
#include "app/browser/PageLoop.h"
#include "base/Exceptions.h"
#include "engine/log/LogService.h"
#endif
#include "engine/application/Application.h"
#include "engine/application/ApplicationState.h"
#include "engine/application/SystemBrowser.h"
#include "engine/loop/HeadlessDriver.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ManualClockSource.h"
#include "engine/time/SystemClockSource.h"
#include "game/frame/share/PageInteractionManager.h"
#include "platform/page/HostPage.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
#ifdef __EMSCRIPTEN__
    bool webgl = true;  // the browser build's behaviour
#else
    bool webgl = false;
#endif
    long frames = -1;  // -1: until the game quits
    // Headless: the simulated time of each frame; fixedStep: the fixed step's.
    float frameTime = engine::HeadlessDriver::kDefaultFrameTime;
    bool frameTimeIsFixedStep = false;
    std::vector<platform::PageCall> pageCalls;
};

void PrintUsage() {
    std::fputs(
        "usage: vornak [--headless [--frame-time SECONDS|fixed]] [--frames N] [--webgl] [--page-call Name=Value]...\n",
        stderr);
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
        } else if (const auto taken = vornak::app::TakePageCallOption(argc, argv, i, options.pageCalls);
                   taken != vornak::app::OptionTaken::NotThisOption) {
            if (taken == vornak::app::OptionTaken::Malformed) return false;
        } else if (arg == "--frame-time" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (value == "fixed") {
                options.frameTimeIsFixedStep = true;
                continue;
            }
            char* end = nullptr;
            options.frameTime = std::strtof(argv[i], &end);
            if (*end != '\0' || !(options.frameTime > 0.0f)) return false;
        } else {
            return false;
        }
    }
    return options.headless ||
           (options.frameTime == engine::HeadlessDriver::kDefaultFrameTime && !options.frameTimeIsFixedStep);
}

// Headless: simulated time, from the moment the program started; each frame
// moves it by the frame time, so real-time waits and the tick count follow
// the frames and not the machine.
std::unique_ptr<engine::ManualClockSource> SimulatedClock() {
    engine::SystemClockSource system;
    auto clock = std::make_unique<engine::ManualClockSource>();
    clock->SetMonotonicNanoseconds(system.MonotonicNanoseconds());
    clock->SetUtcTicks(system.UtcTicks());
    return clock;
}

// False when the window could not be opened.
bool RunFrames(engine::Engine& engine, const Options& options, engine::ManualClockSource* simulated) {
    if (options.headless) {
        engine::HeadlessDriver driver(engine, options.frameTime, simulated);
        driver.SetFollowFixedStep(options.frameTimeIsFixedStep);
        for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (vornak::app::QuitSignalled()) engine::Application::Quit();
            if (driver.Step(1) == 0) break;
        }
        return true;
    }
    return vornak::app::RunWindowed(engine, options.frames);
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
    settings.application.platform =
        options.webgl ? engine::RuntimePlatform::WebGLPlayer : engine::RuntimePlatform::Android;
    settings.assetsPath = VORNAK_ASSETS_DIR;
    std::unique_ptr<engine::ManualClockSource> simulated = options.headless ? SimulatedClock() : nullptr;
    engine::ManualClockSource* const clock = simulated.get();
    // Declared first: the SDKs outlive the engine, whose framework objects stay subscribed to them.
    std::unique_ptr<vornak::app::SdkStandIns> sdks;
    auto engine = std::make_unique<engine::Engine>(std::move(settings), std::move(simulated));
    sdks = std::make_unique<vornak::app::SdkStandIns>(*engine, !options.headless);
    if (!options.headless) {
        engine->application().SetUrlOpener(
            [&log = engine->log()](const std::string& url) { engine::OpenInSystemBrowser(url, log); });
    }
    // The page's calls wait in it until the level that takes them registers.
    platform::HostPage page(engine->log());
    for (platform::PageCall& call : options.pageCalls) page.Call(std::move(call));
    // The game reports to the page in the browser build only.
    if (options.webgl) Vornak::PageInteractionManager::BindPage(&page);
    vornak::app::RegisterLoadHooks(*engine);
    vornak::app::RegisterScenes(*engine, sdks.get());
    vornak::app::InstallSignalHandlers();
#ifdef __EMSCRIPTEN__
    if (!options.headless) {
        // The page draws on its canvas; a failure to does not stop the loop.
        std::unique_ptr<vornak::app::PageScene> scene;
        try {
            scene = std::make_unique<vornak::app::PageScene>(*engine);
        } catch (const base::InvalidOperationException& e) {
            engine->log().Write(engine::LogType::Error, engine::LogOption::None, e.what());
        }
        // The page's loop outlives main: the SDKs stay for as long as the page.
        static std::unique_ptr<vornak::app::SdkStandIns> pageSdks;
        pageSdks = std::move(sdks);
        vornak::app::RunPageLoop(std::move(engine), std::move(scene));
        return 0;
    }
#endif
    engine->Launch();
    const bool ran = RunFrames(*engine, options, clock);
    sdks->Settle();
    engine->Shutdown();
    const int exitCode = ran ? engine->application().exitCode() : 1;
    engine.reset();
    return exitCode;
}
