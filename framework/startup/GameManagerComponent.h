#pragma once
// The component start-up driver: runs the initialisation routines of the
// components below it (its own object included), one after another in
// hierarchy order, waits a frame and then reports completion.

#include "base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "framework/ambit/SingletonBehaviour.h"

#include <vector>

namespace Quellix::Ambit {

class IGameManagerInitialisationComponent {
public:
    virtual ~IGameManagerInitialisationComponent() = default;
    virtual engine::Routine InitialiseComponent() = 0;
};

class GameManagerComponent : public SingletonBehaviour<GameManagerComponent> {
public:
    base::Event<GameManagerComponent&> InitilisationComplete;
    bool IsInitialized() const { return isInitialized_; }

    engine::RoutineHandle StartRoutine(engine::Routine&& routine) { return StartCoroutine(std::move(routine)); }
    void StopRoutine(const engine::RoutineHandle& handle) { StopCoroutine(handle); }

    int _TargetFrameRate = 60;

protected:
    void OnSingletonInitialised() override;
    void Start() override;
    virtual engine::Routine StartSequence();
    virtual void OnInitialisationComplete();
    virtual std::vector<IGameManagerInitialisationComponent*> ComponentsToInitialize() const;

private:
    bool isInitialized_ = false;
};

class GameManager {
public:
    static void Initialise(GameManagerComponent* manager) { manager_ = manager; }
    static GameManagerComponent* Manager() { return manager_.get(); }

private:
    static inline engine::Ref<GameManagerComponent> manager_;
};

}  // namespace Quellix::Ambit
