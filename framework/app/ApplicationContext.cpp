/*
 * Runs the application's life cycle from a single root component. Awake claims the root's place,
 * Start runs the start sequence, and Update then drives the dispatcher and the features. Only the
 * component that won the claim has isInstance_ set, and the later hooks test it, so a duplicate
 * never touches the shared state.
 */
#include "framework/app/ApplicationContext.h"

#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/device/AndroidPlatform.h"
#include "framework/threading/GlobalDispatcher.h"

namespace Quellix {
namespace {

engine::Ref<ApplicationContext>& TheInstance() {
    static engine::Ref<ApplicationContext> instance;
    return instance;
}

}  // namespace

ApplicationContext* ApplicationContext::Instance() { return TheInstance().get(); }

// Gives null both without a root and without a feature list.
Feature* ApplicationContext::GetFeature(std::string_view featureName) {
    ApplicationContext* const root = Instance();
    return root != nullptr && root->features_ ? root->features_->GetFeature(featureName) : nullptr;
}

// Uses the root without testing for one, so call it only after a root has been created.
engine::RoutineHandle ApplicationContext::StaticStartRoutine(engine::Routine&& routine) {
    return (*TheInstance()).StartRoutine(std::move(routine));
}

engine::RoutineHandle ApplicationContext::StartRoutine(engine::Routine&& routine) {
    return StartCoroutine(std::move(routine));
}
void ApplicationContext::StopRoutine(const engine::RoutineHandle& handle) { StopCoroutine(handle); }
void ApplicationContext::StopAllRoutines() { StopAllCoroutines(); }

void ApplicationContext::Awake() { OnCreated(); }

void ApplicationContext::OnCreated() {
    // The duplicate leaves before isInstance_ is set, so its remaining hooks do nothing should
    // they still run.
    if (Instance() != nullptr) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    TheInstance() = this;
    isInstance_ = true;
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void ApplicationContext::Start() {
    if (isInstance_) StartCoroutine(StartSequence());
}

// The order matters: AutoSetup reads the version code through the global context, so the context
// and the player settings must be in place first. Features wake and start last, when the
// dispatcher, device and application facts are ready.
engine::Routine ApplicationContext::StartSequence() {
    engine::Debug::SetLogEnabled(false);
    GlobalContext::Set(this);
    GlobalDispatcher::Init();
    SetupPlayerSettings();
    if (androidBridge_ != nullptr) {
        AndroidPlatform::Attach(*androidBridge_);
        // Remembered so that OnDestroy detaches only a bridge this root attached.
        attachedBridge_ = true;
    }
    ApplicationInfo::AutoSetup();
    WakeUpFeatures();
    InitializeFeatures();
    // The co_await makes this function a coroutine. All the work stands before it, so no step is
    // put off to a later frame.
    co_await engine::NextFrame{};
}

void ApplicationContext::SetupPlayerSettings() {
    // Settings handed in through SetPlayerSettings are kept, and the asset is not loaded.
    if (!playerSettings_) playerSettings_ = engine::Resources::Load<PlayerSettingsData>("PlayerSettings");
}

void ApplicationContext::WakeUpFeatures() {
    if (features_) features_->OnAwake();
}

void ApplicationContext::InitializeFeatures() {
    if (features_) features_->Init(*this);
}

void ApplicationContext::Update() {
    if (!isInstance_) return;
    // The queue runs before the features step, so they see the results of the queued work in the
    // same frame.
    GlobalDispatcher::RunQueue();
    if (features_) features_->OnUpdate(engine::Time::deltaTime());
}

void ApplicationContext::PauseFeatures() {
    if (features_) features_->OnPause();
}

void ApplicationContext::ResumeFeatures() {
    if (features_) features_->OnResume();
}

void ApplicationContext::OnApplicationPause(bool paused) {
    if (!isInstance_) return;
    if (paused) {
        PauseFeatures();
    } else {
        ResumeFeatures();
    }
}

void ApplicationContext::OnApplicationQuit() {
    if (isInstance_) GlobalContext::Set(nullptr);
}

void ApplicationContext::OnDestroy() {
    // After a normal quit the context is already cleared. The comparison keeps a context that
    // someone else has set since.
    if (isInstance_ && GlobalContext::Get() == this) GlobalContext::Set(nullptr);
    if (attachedBridge_ && AndroidPlatform::Bridge() == androidBridge_) AndroidPlatform::Detach();
}

}  // namespace Quellix
