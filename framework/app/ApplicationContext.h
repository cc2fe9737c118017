#pragma once
// The framework's application root: one component for the whole run. At
// start it turns the engine's console log off (log receivers keep every
// entry), becomes the global context, makes the main-thread dispatcher, loads
// the player settings when none were given, fills the application facts and
// wakes and starts the features; a given Android bridge is attached as the
// device before the application facts are filled, and detached with the root. Every frame it drains the dispatcher and
// steps the features; it forwards pause and resume to them and clears the
// global context at quit. A second root destroys its own scene object.

#include "engine/object/Ref.h"
#include "framework/ambit/QuellixBehaviour.h"
#include "framework/app/FeatureList.h"
#include "framework/app/IContext.h"
#include "framework/app/PlayerSettingsData.h"

#include "platform/android/AndroidBridge.h"

#include <string_view>

namespace Quellix {

class ApplicationContext : public Ambit::QuellixBehaviour, public IContext {
public:
    // The single root, or none.
    static ApplicationContext* Instance();
    static Feature* GetFeature(std::string_view featureName);
    static engine::RoutineHandle StaticStartRoutine(engine::Routine&& routine);

    const PlayerSettingsData* PlayerSettings() const override { return playerSettings_.get(); }
    void SetPlayerSettings(engine::Ref<PlayerSettingsData> settings) { playerSettings_ = std::move(settings); }
    // The feature-list asset (Resources::Load<FeatureList>("Framework/FeatureList")).
    // May be none: the start and the frames then skip the feature work.
    FeatureList* Features() const { return features_.get(); }
    void SetFeatures(engine::Ref<FeatureList> features) { features_ = std::move(features); }
    // The device's bridge (none off the device); set before the root starts, outlives it.
    void SetAndroidBridge(platform::AndroidBridge* bridge) { androidBridge_ = bridge; }

    engine::RoutineHandle StartRoutine(engine::Routine&& routine) override;
    void StopRoutine(const engine::RoutineHandle& handle) override;
    void StopAllRoutines() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The creation hook; derived roots extend it.
    virtual void OnCreated();
    // The start routine; derived roots extend it.
    virtual engine::Routine StartSequence();

    void SetupPlayerSettings();
    void WakeUpFeatures();
    void InitializeFeatures();
    void PauseFeatures();
    void ResumeFeatures();

private:
    engine::Ref<PlayerSettingsData> playerSettings_;
    engine::Ref<FeatureList> features_;
    platform::AndroidBridge* androidBridge_ = nullptr;
    bool attachedBridge_ = false;
    bool isInstance_ = false;
};

}  // namespace Quellix
