#pragma once
// The scene hub: one component on a scene object named "[ActiveScene]",
// made at the first active-scene change and rebuilt at the next change after
// a scene load took it away. It relays the frame callbacks to static
// listeners, keeps the load time of every loaded scene, says whether the
// game plays or quits, and owns the global routine runner: requests made
// before the runner exists wait in a buffer and start, in request order, one
// frame after the hub's start.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/Event.h"
#include "core/collections/HashMap.h"
#include "core/components/QomponentSingleton.h"
#include "core/events/SceneEvent.h"
#include "core/events/VoidEvent.h"
#include "core/routines/IRoutineRunner.h"
#include "core/routines/RoutineRunner.h"
#include "core/routines/RoutineRunnerBuffer.h"
#include "core/time/TimeInterval.h"
#include "core/time/TimeIntervalField.h"
#include "engine/routine/Routine.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Scene.h"

namespace Quellix::Ostrel {

class ActiveScene : public QomponentSingleton<ActiveScene> {
public:
    // Subscribes the hub's handlers to the engine's scene and quitting reports.
    static void RegisterActiveSceneListener();

    // The runner, or the buffer standing in for it. Never none.
    static IRoutineRunner& Routines();
    static engine::Scene Scene() { return s_ActiveScene; }
    static bool IsPlaying() { return !s_Quitting && static_cast<bool>(Current()); }
    static bool IsQuitting() { return s_Quitting; }
    static void SetQuitting(bool quitting) { s_Quitting = quitting; }

    // Now minus the scene's load time; zero for a scene without one.
    static TimeInterval GetSceneAge();
    static TimeInterval GetSceneAge(engine::Scene scene);
    static TimeInterval GetSceneAge(std::string_view sceneName);

    static base::Event<engine::Scene>& OnActiveSceneChanged() { return s_OnActiveSceneChanged; }
    static base::Event<engine::Scene>& OnSceneUnloaded() { return s_OnSceneUnloaded; }
    static base::Event<>& OnFixedUpdate() { return s_OnFixedUpdate; }
    static base::Event<>& OnUpdate() { return s_OnUpdate; }
    static base::Event<>& OnLateUpdate() { return s_OnLateUpdate; }

    static engine::Ref<ActiveScene> Instantiate();
    static void UpdateActiveSceneObject(engine::Scene prev, engine::Scene next);
    static void OnSceneBirth(engine::Scene scene, engine::LoadSceneMode mode);
    static void OnSceneDeath(engine::Scene scene);
    static void OnQuitting() { s_Quitting = true; }

    // Older forms of ActiveScene::Routines().Run and Halt; results are dropped.
    [[deprecated("use ActiveScene::Routines().Run(routine)")]] static void EnqueueRoutine(
        engine::EnumeratorPtr routine) {
        Routines().Run(std::move(routine));
    }
    [[deprecated("use ActiveScene::Routines().Run(routine, contract)")]] static void EnqueueRoutine(
        engine::EnumeratorPtr routine, engine::Ref<engine::Object> contract) {
        Routines().Run(std::move(routine), std::move(contract));
    }
    [[deprecated("use ActiveScene::Routines().Run(routine, key)")]] static void EnqueueRoutine(
        engine::EnumeratorPtr routine, const std::string& key) {
        Routines().Run(std::move(routine), key);
    }
    [[deprecated("use ActiveScene::Routines().RunWithGuid(routine, guidKey)")]] static void EnqueueRoutineWithGuid(
        engine::EnumeratorPtr routine, std::string& guidKey) {
        Routines().RunWithGuid(std::move(routine), guidKey);
    }
    [[deprecated("use ActiveScene::Routines().Halt(contract)")]] static void CancelRoutinesForContract(
        engine::Ref<engine::Object> contract) {
        Routines().Halt(RoutineKey(std::move(contract)));
    }

    // Installs the runner behind Routines, starting what waited in the buffer.
    void SetupRoutineRunner();

    // Hides the engine's own start: routines belong on Routines(). Logs an
    // error, then starts the routine on the installed runner (no key, no
    // bookkeeping) and gives its handle; an empty one before the runner exists.
    engine::RoutineHandle StartCoroutine(engine::EnumeratorPtr routine);
    engine::RoutineHandle StartCoroutine(engine::Routine&& routine);
    template <engine::EnumeratorValue E>
    engine::RoutineHandle StartCoroutine(E&& enumerator) {
        return StartCoroutine(engine::ShareEnumerator(std::forward<E>(enumerator)));
    }

    // The editing tool's hook: a hub never counts as valid while disabled.
    void OnValidate() override { m_IsValidWhileDisabled = false; }

    TimeInterval m_DelayStartRoutineRunner = TimeInterval::Frame;
    // The hub's own events, after the static ones; only a hub placed in a scene sets them up.
    SceneEvent m_OnActiveSceneChanged;
    SceneEvent m_OnSceneUnloaded;
    VoidEvent m_OnFixedUpdate;
    VoidEvent m_OnUpdate;
    VoidEvent m_OnLateUpdate;

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override {
        s_OnFixedUpdate.Invoke();
        m_OnFixedUpdate.Invoke();
    }
    void Update() override {
        s_OnUpdate.Invoke();
        m_OnUpdate.Invoke();
    }
    void LateUpdate() override {
        s_OnLateUpdate.Invoke();
        m_OnLateUpdate.Invoke();
    }
    void OnDisable() override;

private:
    // The one way around the hidden start: the error, then the runner's own start.
    template <class R>
    engine::RoutineHandle StartOnRunner(R&& routine);

    // Load times of the loaded scenes by scene handle (from 1): UTC ticks.
    static HashMap<int, int64_t>& SceneBirthdays();

    bool m_WasDisabled = false;

    static inline bool s_Quitting = false;
    static inline engine::Scene s_ActiveScene;
    static inline engine::Ref<RoutineRunner> s_Runner;  // installed runner, when set
    static inline std::unique_ptr<RoutineRunnerBuffer> s_Buffer;
    static inline base::Event<engine::Scene> s_OnActiveSceneChanged;
    static inline base::Event<engine::Scene> s_OnSceneUnloaded;
    static inline base::Event<> s_OnFixedUpdate;
    static inline base::Event<> s_OnUpdate;
    static inline base::Event<> s_OnLateUpdate;
};

// The editor data of a hub placed in a scene.
VORNAK_FIELDS_DERIVED(ActiveScene, QomponentSingleton<ActiveScene>, m_DelayStartRoutineRunner, m_OnActiveSceneChanged,
                      m_OnSceneUnloaded, m_OnFixedUpdate, m_OnUpdate, m_OnLateUpdate)

}  // namespace Quellix::Ostrel
