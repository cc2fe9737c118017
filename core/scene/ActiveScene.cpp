/*
 * Keeps one hub component alive across scene changes and drives it from the engine's scene events.
 * An active-scene change records the scene, finds or creates the hub, moves it and then notifies
 * listeners; load and unload events maintain the table of birth times behind GetSceneAge. Routine
 * requests go through Routines, which answers with a buffer until SetupRoutineRunner installs the
 * real runner, normally from the delayed routine that Start launches. The active scene, quitting
 * flag, runner and buffer are static, so they outlast a single hub. RegisterActiveSceneListener
 * has to run before these events can arrive.
 */
#include "core/scene/ActiveScene.h"

#include "base/DateTime.h"
#include "core/log/Qonsole.h"
#include "core/routines/DelayedRoutine.h"
#include "engine/application/Application.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Quellix::Ostrel {

void ActiveScene::RegisterActiveSceneListener() {
    engine::SceneManager::activeSceneChanged().Add(&ActiveScene::UpdateActiveSceneObject);
    engine::SceneManager::sceneLoaded().Add(&ActiveScene::OnSceneBirth);
    engine::SceneManager::sceneUnloaded().Add(&ActiveScene::OnSceneDeath);
    engine::Application::quitting().Add(&ActiveScene::OnQuitting);
}

// The function-local static is built on first use, so the table is ready whichever caller comes
// first.
HashMap<int, int64_t>& ActiveScene::SceneBirthdays() {
    static HashMap<int, int64_t> birthdays;
    return birthdays;
}

// Ask again for each request instead of keeping the reference: SetupRoutineRunner destroys the
// buffer once its requests are handed over.
IRoutineRunner& ActiveScene::Routines() {
    if (s_Runner) return *s_Runner;
    if (!s_Buffer) s_Buffer = std::make_unique<RoutineRunnerBuffer>();
    return *s_Buffer;
}

TimeInterval ActiveScene::GetSceneAge() { return GetSceneAge(s_ActiveScene); }

TimeInterval ActiveScene::GetSceneAge(engine::Scene scene) {
    // A scene has an entry only between OnSceneBirth and OnSceneDeath, so a missing one yields
    // zero. Born at tick 1,000 and asked at 1,500, a scene is 500 ticks old.
    const int64_t* born = SceneBirthdays().FindPtr(scene.handle());
    if (born == nullptr) return TimeInterval::Zero;
    return TimeInterval::OfTicks(base::DateTime::UtcNow().Ticks() - *born);
}

TimeInterval ActiveScene::GetSceneAge(std::string_view sceneName) {
    return GetSceneAge(engine::SceneManager::GetSceneByName(sceneName));
}

engine::Ref<ActiveScene> ActiveScene::Instantiate() {
    // Cleared before the component is added, so code running during the add does not see a stale
    // quitting state.
    s_Quitting = false;
    engine::GameObject& host = engine::GameObject::Create("[ActiveScene]");
    ActiveScene& hub = host.AddComponent<ActiveScene>();  // registers during the add
    // A hub placed in a scene later replaces the library's own.
    hub.m_IsReplaceable = true;
    return engine::Ref<ActiveScene>(hub);
}

void ActiveScene::UpdateActiveSceneObject(engine::Scene /*prev*/, engine::Scene next) {
    // Stored first because listeners may call Scene(), and OnSceneBirth compares against it to
    // decide whether the hub moves.
    s_ActiveScene = next;
    engine::Ref<ActiveScene> hub = Current();
    if (!hub) hub = Instantiate();
    if (hub) {
        // Into the new active scene while it is loaded; across loads otherwise.
        if (next.isLoaded()) {
            engine::SceneManager::MoveGameObjectToScene(hub->gameObject(), next);
        } else {
            engine::Object::DontDestroyOnLoad(&hub->gameObject());
        }
    }
    s_OnActiveSceneChanged.Invoke(next);
    if (hub) hub->m_OnActiveSceneChanged.Invoke(next);
}

void ActiveScene::OnSceneBirth(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
    SceneBirthdays().Set(scene.handle(), base::DateTime::UtcNow().Ticks());
    // The engine names a loading scene active before it has loaded; the hub
    // waited across loads until now and moves in once it has.
    if (const engine::Ref<ActiveScene> hub = Current(); hub && scene == s_ActiveScene) {
        engine::SceneManager::MoveGameObjectToScene(hub->gameObject(), scene);
    }
}

void ActiveScene::OnSceneDeath(engine::Scene scene) {
    // Removed before the events fire, so a listener asking for this scene's age gets zero.
    SceneBirthdays().Remove(scene.handle());
    s_OnSceneUnloaded.Invoke(scene);
    if (const engine::Ref<ActiveScene> hub = Current()) hub->m_OnSceneUnloaded.Invoke(scene);
}

void ActiveScene::SetupRoutineRunner() {
    if (!IsCurrent()) return;
    // A runner already on this object is reused, as when a disabled hub comes back, so no second
    // one is added.
    RoutineRunner* runner = gameObject().GetComponent<RoutineRunner>();
    if (runner == nullptr) runner = &gameObject().AddComponent<RoutineRunner>();
    if (s_Buffer) {
        runner->AdoptAndRun(*s_Buffer);  // refused while quitting: the requests go with the buffer
        s_Buffer.reset();
    }
    s_Runner = engine::Ref<RoutineRunner>(runner);
}

template <class R>
engine::RoutineHandle ActiveScene::StartOnRunner(R&& routine) {
    // Logged on every call, even when a runner exists and the routine does start.
    Qonsole::Error(
        "Routines must not be started on ActiveScene with the engine's StartCoroutine: use ActiveScene::Routines() "
        "instead.",
        engine::Ref<const engine::Object>(*this));
    if (!s_Runner) return {};
    // The Component:: qualifier calls the engine's start directly, past any StartCoroutine that
    // RoutineRunner declares itself.
    return s_Runner->Component::StartCoroutine(std::forward<R>(routine));
}

engine::RoutineHandle ActiveScene::StartCoroutine(engine::EnumeratorPtr routine) {
    return StartOnRunner(std::move(routine));
}

engine::RoutineHandle ActiveScene::StartCoroutine(engine::Routine&& routine) {
    return StartOnRunner(std::move(routine));
}

void ActiveScene::OnEnable() {
    // A hub that was current and comes back installs its runner without waiting.
    if (TryInitialize(this) && m_WasDisabled) SetupRoutineRunner();
}

void ActiveScene::Start() {
    // The delay is raised to at least one frame, so a zero setting still waits for
    // TimeInterval::Frame.
    const TimeInterval delay =
        m_DelayStartRoutineRunner <= TimeInterval::Frame ? TimeInterval::Frame : m_DelayStartRoutineRunner;
    // Qualified because the hub's own StartCoroutine would log an error and return an empty handle
    // while no runner is installed.
    Component::StartCoroutine(std::make_shared<DelayedRoutine>([this] { SetupRoutineRunner(); }, delay));
}

void ActiveScene::OnDisable() {
    // Read before the base class handles the disable, since that step may change which hub is
    // current. Only the current hub clears s_Runner, so disabling a surplus one leaves routines
    // alone; afterwards Routines falls back to a buffer.
    m_WasDisabled = IsCurrent();
    QomponentSingleton<ActiveScene>::OnDisable();
    if (m_WasDisabled) s_Runner = nullptr;
}

}  // namespace Quellix::Ostrel
