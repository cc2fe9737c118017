/*
 * Owns the engine's services and drives them through one run: construct, launch once, run frames,
 * shut down, destroy. The constructor claims a process-wide slot, builds the services in
 * dependency order and adds their per-frame work to the loop's slots. Launching loads preferences,
 * preloaded assets and the first scene; RunFrame then takes the clock, loop, routines and scenes
 * through a fixed sequence of phases. Shutdown runs the quit and destroy hooks and saves
 * preferences, and the destructor calls it for a launched engine that skipped it.
 */
#include "engine/runtime/Engine.h"

#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/application/ApplicationState.h"
#include "engine/application/LoadTimeHooks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/files/FileService.h"
#include "engine/files/StorageSync.h"
#include "engine/input/InputSystem.h"
#include "engine/localization/LocalizationService.h"
#include "engine/log/InvokeLogged.h"
#include "engine/log/LogService.h"
#include "engine/loop/FrameLoop.h"
#include "engine/object/ObjectSystem.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/ProtectedStore.h"
#include "engine/random/RandomSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceStore.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/MainThread.h"
#include "engine/scene/SceneSystem.h"
#include "engine/system/SystemService.h"
#include "engine/threads/ThreadService.h"
#include "engine/time/ClockService.h"
#include "engine/time/SystemClockSource.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebService.h"

#include <atomic>

namespace engine {
namespace {

// Claimed by the constructor and given up by the destructor; the static facades reach the engine
// through it.
std::atomic<Engine*> current{nullptr};

// What base::DateTime::UtcNow reads while an engine runs.
std::int64_t EngineUtcTicks() {
    Engine* engine = current.load(std::memory_order_acquire);
    return engine != nullptr ? engine->clock().source().UtcTicks() : SystemClockSource().UtcTicks();
}

}  // namespace

Engine::Engine(EngineSettings settings, std::unique_ptr<ClockSource> clock) {
    Engine* expected = nullptr;
    // Claimed before the services are built, so their constructors can already reach this engine.
    // A second engine is refused and leaves the first in place.
    if (!current.compare_exchange_strong(expected, this)) {
        throw base::InvalidOperationException("An engine is already running.");
    }
    SetMainThread();
    try {
        // Services are handed references to earlier ones, so the order matters: the log and clock
        // come first, and the application state must give the data path before the storage and
        // preferences are made.
        log_ = std::make_unique<LogService>();
        log_->SetConsoleEnabled(settings.logToConsole);
        clock_ =
            std::make_unique<ClockService>(clock != nullptr ? std::move(clock) : std::make_unique<SystemClockSource>());
        application_ = std::make_unique<ApplicationState>(std::move(settings.application));
        files_ = std::make_unique<FileService>();
        // The page keeps its persistent folder in memory: each change is flushed to the browser's storage.
        storage_ = MakeStorageSync(application_->persistentDataPath(), *log_);
        if (storage_ != nullptr) {
            files_->SetChangeListener([storage = storage_.get()](const char* path) { storage->Changed(path); });
        }
        prefs_ = std::make_unique<PreferenceStore>(
            std::filesystem::path(application_->persistentDataPath()) / PreferenceStore::kFileName, *log_,
            files_->calls());
        protected_ = std::make_unique<ProtectedStore>(application_->persistentDataPath(), *log_, files_->calls());
        loadTimeHooks_ = std::make_unique<LoadTimeHooks>();
        // The seed is the low 32 bits of the clock source's ticks: 4294967301 gives 5. A source
        // with fixed ticks therefore gives the same seed in every run.
        random_ = std::make_unique<RandomSource>(static_cast<std::uint32_t>(clock_->source().UtcTicks()));
        objects_ = std::make_unique<ObjectSystem>(*this);
        loop_ = std::make_unique<FrameLoop>(*log_);
        routines_ = std::make_unique<RoutineScheduler>(*this);
        scenes_ = std::make_unique<SceneSystem>(*this);
        resources_ = std::make_unique<ResourceStore>(*this, std::move(settings.assetsPath));
        threads_ = std::make_unique<ThreadService>(*log_);
        web_ = std::make_unique<WebService>(files_->calls(), *log_);
        // Requests end first, so work they hand to the queue runs in the same frame.
        loop_->slot(FrameSlot::Early).Add([web = web_.get()] { web->Pump(); });
        loop_->slot(FrameSlot::Early).Add([queue = &threads_->mainQueue()] { queue->Drain(); });
        physics2d_ = std::make_unique<PhysicsWorld2D>(*clock_, *loop_, objects_->layers(), objects_->changes());
        animation_ = std::make_unique<AnimatorSystem>(*clock_, *loop_);
        // After the animators in their slot: a tween has the last word on what it drives.
        tweens_ = std::make_unique<TweenService>(*clock_);
        loop_->slot(FrameSlot::Animator).Add([tweens = tweens_.get()] { tweens->Step(); });
        localization_ = std::make_unique<LocalizationService>(*resources_, *log_);
        system_ = std::make_unique<SystemService>();
        loop_->slot(FrameSlot::Render).Add([system = system_.get()] { system->Sample(); });
        // The presentation on null back ends. Their plug-ins come after the
        // engine's own and before those of later layers: the frame's input is
        // read first in the early slot, the debug GUI's frame opened after it;
        // the world is drawn, then the UI and the debug GUI over it, then the
        // ended sounds reported.
        input_ = std::make_unique<InputSystem>(*this);
        render_ = std::make_unique<RenderSystem>(*this);
        ui_ = std::make_unique<UiSystem>(*this, *render_);
        audio_ = std::make_unique<AudioSystem>(*this);
        debugGui_ = std::make_unique<DebugGui>(*this, *render_, *input_);
    } catch (...) {
        // The destructor does not run for an engine that failed to construct, so the slot is freed
        // here; otherwise every later engine would be refused.
        current.store(nullptr);
        throw;
    }
    // Set last, so a failed construction leaves the base clock source as it was.
    base::DateTime::SetClockSource(&EngineUtcTicks);
}

Engine::~Engine() {
    if (launched_ && !shutDown_) Shutdown();
    // Teardown without hooks, while the facades still reach this instance.
    routines_->Clear();
    loop_->Clear();
    scenes_->Clear();
    while (!services_.empty()) services_.pop_back();
    resources_->Clear();
    resources_.reset();
    scenes_.reset();
    // These go before what they were given references to: physics before the loop and the objects,
    // the debug GUI before the render and input systems, the UI before the render system. The log,
    // clock and files outlast this body.
    animation_.reset();
    physics2d_.reset();
    debugGui_.reset();
    audio_.reset();
    ui_.reset();
    render_.reset();
    input_.reset();
    routines_.reset();
    loop_.reset();
    objects_.reset();
    base::DateTime::SetClockSource(nullptr);
    current.store(nullptr, std::memory_order_release);
}

Engine& Engine::Current() {
    Engine* engine = current.load(std::memory_order_acquire);
    if (engine == nullptr) throw base::InvalidOperationException("No engine is running.");
    return *engine;
}

Engine* Engine::TryCurrent() noexcept { return current.load(std::memory_order_acquire); }

void Engine::Launch() { LaunchWith(0); }

void Engine::Launch(std::string_view firstScene) {
    for (int i = 0; i < scenes_->registeredCount(); ++i) {
        if (scenes_->RegisteredName(i) == firstScene) return LaunchWith(i);
    }
    // Thrown before anything is marked launched, so another launch can still follow.
    throw base::ArgumentException("No scene named '" + std::string(firstScene) + "' is registered.", "firstScene");
}

void Engine::LaunchWith(int buildIndex) {
    if (launched_) throw base::InvalidOperationException("The engine has already been launched.");
    if (scenes_->registeredCount() == 0) throw base::InvalidOperationException("No scene is registered.");
    // Set before the hooks and the scene run, so launching again from one of them is refused.
    launched_ = true;
    const ObjectSystem::Operation operation(*objects_);
    // Loaded first, so the hooks, preloaded assets and first scene below can read stored
    // preferences.
    prefs_->Load();
    loadTimeHooks_->Run(RuntimeInitializeLoadType::SubsystemRegistration, *log_);
    resources_->LoadPreloaded();
    loadTimeHooks_->Run(RuntimeInitializeLoadType::AfterAssembliesLoaded, *log_);
    scenes_->LoadNow(buildIndex, LoadSceneMode::Single);
    NotifyFocus(true);
}

void Engine::RunFrame(float unscaledDeltaTime) {
    if (!launched_) throw base::InvalidOperationException("Launch the engine before running frames.");
    // Checked only here, so a shutdown asked for during a frame lets that frame run to its end.
    if (shutDown_) return;
    const ObjectSystem::Operation operation(*objects_);
    // The clock moves before the phases, since routine waits compare its frame count and times.
    clock_->BeginFrame(unscaledDeltaTime);
    if (application_->TakeLowMemoryRequest()) NotifyLowMemory();
    loop_->RunSlot(FrameSlot::Early);
    scenes_->ProcessRequests();
    loop_->RunStarts();
    // A frame may hold no fixed step or several. Routines resume after the physics of each one, so
    // in a frame with three steps a routine that keeps yielding WaitForFixedUpdate goes on three
    // times.
    while (clock_->NextFixedStep()) {
        loop_->RunFixedUpdate();
        loop_->RunSlot(FrameSlot::Physics);
        routines_->ResumeFixedUpdate();
    }
    clock_->EndFixedSteps();
    loop_->RunUpdate();
    // A routine started by an Update just now has already taken its first step, so it is passed
    // over here until the next frame.
    routines_->ResumeUpdate();
    loop_->RunSlot(FrameSlot::Animator);
    loop_->RunLateUpdate();
    loop_->RunSlot(FrameSlot::Render);
    loop_->RunGUI();
    routines_->ResumeEndOfFrame();
    // Due destructions wait until the last phase, end-of-frame routines included, has run.
    objects_->ProcessDueDestructions();
}

void Engine::NotifyFocus(bool hasFocus) {
    const ObjectSystem::Operation operation(*objects_);
    // Stored before anyone is told, so handlers that read the state find the new value.
    application_->SetFocused(hasFocus);
    loop_->DeliverFocus(hasFocus);
    InvokeLogged(*log_, application_->focusChanged, hasFocus);
}

void Engine::NotifyPause(bool paused) {
    const ObjectSystem::Operation operation(*objects_);
    application_->SetPaused(paused);
    loop_->DeliverPause(paused);
}

void Engine::NotifyLowMemory() {
    const ObjectSystem::Operation operation(*objects_);
    InvokeLogged(*log_, application_->lowMemory);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the hooks, so one that calls Shutdown again returns at once.
    shutDown_ = true;
    const ObjectSystem::Operation operation(*objects_);
    application_->SetQuitting();
    loop_->DeliverQuit();
    InvokeLogged(*log_, application_->quitting);
    // Scenes go before the resources, so the destroy hooks of scene objects still find their
    // assets.
    scenes_->UnloadAllForShutdown();
    resources_->UnloadAll();
    // After every quit and destroy hook, so that what they stored is kept.
    prefs_->Save();
}

}  // namespace engine
