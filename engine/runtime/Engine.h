#pragma once
// The engine instance: it owns everything the engine keeps (scenes and their
// objects, clocks, routines, the frame loop, resources, application state,
// preferences, files, the log, and the presentation systems: render, UI,
// audio, input, debug GUI) and is the one process-wide object the static
// facades (Time, SceneManager, Application, Debug, Resources, PlayerPrefs,
// Input, Object::Destroy, ...) reach.
//
// The presentation systems are there from construction on null back ends
// (no render device, the mixer closed, no input source, the debug GUI's
// null back end), so a scene built at launch registers its renderers and
// canvases; the window or the page attaches its devices later
// (render().SetDevice, audio().Open, input().SetSource).
// One instance lives at a time; tests make a fresh one per test.
//
// Life of an instance: construct; register scenes, load-time hooks and
// preloaded assets; Launch (load-time hooks of the earliest stage, the
// preloaded assets, hooks of the code-loaded stage, the first scene, one
// "focus gained"); RunFrame as often as wanted; Shutdown (also done by the
// destructor once launched), which ends by saving the preferences.

#include "engine/runtime/EngineSettings.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorSystem;
class ApplicationState;
class AudioSystem;
class ClockService;
class ClockSource;
class DebugGui;
class FileService;
class FrameLoop;
class InputSystem;
class LoadTimeHooks;
class LogService;
class PhysicsWorld2D;
class ObjectSystem;
class PreferenceStore;
class ProtectedStore;
class RandomSource;
class RenderSystem;
class ResourceStore;
class RoutineScheduler;
class SceneSystem;
class StorageSync;
class LocalizationService;
class SystemService;
class ThreadService;
class TweenService;
class UiSystem;
class WebService;

class Engine {
public:
    // Without a clock source the system clocks are used.
    explicit Engine(EngineSettings settings = {}, std::unique_ptr<ClockSource> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running instance; throws base::InvalidOperationException when there is none.
    static Engine& Current();
    static Engine* TryCurrent() noexcept;

    ObjectSystem& objects() { return *objects_; }
    FrameLoop& loop() { return *loop_; }
    ClockService& clock() { return *clock_; }
    SceneSystem& scenes() { return *scenes_; }
    const SceneSystem& scenes() const { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    ResourceStore& resources() { return *resources_; }
    ApplicationState& application() { return *application_; }
    LogService& log() { return *log_; }
    LoadTimeHooks& loadTimeHooks() { return *loadTimeHooks_; }
    PreferenceStore& prefs() { return *prefs_; }
    FileService& files() { return *files_; }
    ProtectedStore& protectedStore() { return *protected_; }
    ThreadService& threads() { return *threads_; }
    PhysicsWorld2D& physics2d() { return *physics2d_; }
    WebService& web() { return *web_; }
    AnimatorSystem& animation() { return *animation_; }
    TweenService& tweens() { return *tweens_; }
    LocalizationService& localization() { return *localization_; }
    SystemService& system() { return *system_; }
    RandomSource& random() { return *random_; }
    RenderSystem& render() { return *render_; }
    UiSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    InputSystem& input() { return *input_; }
    DebugGui& debugGui() { return *debugGui_; }

    // A service of a later layer (a physics world, the audio mixer, web
    // pumps), kept until the engine goes: released after the scenes and
    // every object in them (the last added first), so that components may
    // still reach it in OnDestroy and in their destructors.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& added = *service;
        services_.push_back(std::shared_ptr<void>(std::move(service)));
        return added;
    }

    // Starts with the scene of build index 0, or the named one.
    void Launch();
    void Launch(std::string_view firstScene);
    bool launched() const { return launched_; }

    // One frame with the given real frame time (seconds).
    void RunFrame(float unscaledDeltaTime);

    // The platform's notifications (main thread).
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    void NotifyLowMemory();

    // The quitting sequence; once.
    void Shutdown();
    bool shutDown() const { return shutDown_; }

private:
    void LaunchWith(int buildIndex);

    std::unique_ptr<LogService> log_;
    std::unique_ptr<ClockService> clock_;
    std::unique_ptr<ApplicationState> application_;
    // Before the file service, whose change listener reaches it.
    std::unique_ptr<StorageSync> storage_;
    std::unique_ptr<FileService> files_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<ProtectedStore> protected_;
    std::unique_ptr<LoadTimeHooks> loadTimeHooks_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<ObjectSystem> objects_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneSystem> scenes_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<ThreadService> threads_;
    // Released after the scenes, whose colliders, bodies and animators use them.
    std::unique_ptr<PhysicsWorld2D> physics2d_;
    std::unique_ptr<AnimatorSystem> animation_;
    std::unique_ptr<WebService> web_;
    std::unique_ptr<TweenService> tweens_;
    std::unique_ptr<LocalizationService> localization_;
    std::unique_ptr<SystemService> system_;
    // Released after the scenes, whose renderers, canvases and sources use them.
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<DebugGui> debugGui_;
    std::vector<std::shared_ptr<void>> services_;
    bool launched_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
