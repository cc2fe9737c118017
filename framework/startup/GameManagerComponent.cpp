/*
 * Drives start-up in two stages: the singleton hook sets the frame rate, publishes the manager and
 * switches logging, then Start launches the coroutine that initialises the components and reports
 * completion.
 */
#include "framework/startup/GameManagerComponent.h"

#include "engine/application/Application.h"
#include "engine/log/Debug.h"
#include "engine/routine/Waits.h"
#include "framework/ambit/FullTypeName.h"
#include "framework/ambit/Log.h"
#include "framework/app/ApplicationInfo.h"

namespace Quellix::Ambit {

void GameManagerComponent::OnSingletonInitialised() {
    engine::Application::SetTargetFrameRate(_TargetFrameRate);
    GameManager::Initialise(this);
    Log::SetLogEnabled(BuildInfo::IsDebugBuild());
}

void GameManagerComponent::Start() {
    // A duplicate that is not the current singleton must not run the components a second time.
    if (Current() == this) StartCoroutine(StartSequence());
}

std::vector<IGameManagerInitialisationComponent*> GameManagerComponent::ComponentsToInitialize() const {
    std::vector<IGameManagerInitialisationComponent*> found;
    for (engine::Component* component : GetComponentsInChildren<engine::Component>()) {
        // The interface is not a component type, so every component is fetched and tested by cast.
        if (auto* init = dynamic_cast<IGameManagerInitialisationComponent*>(component)) found.push_back(init);
    }
    return found;
}

engine::Routine GameManagerComponent::StartSequence() {
    // The list is gathered once, before the first routine runs; components added later are not
    // picked up.
    for (IGameManagerInitialisationComponent* component : ComponentsToInitialize()) {
        Log::Verbose("Initialise: {0}", FullTypeName(typeid(*component)));
        co_await component->InitialiseComponent();
    }
    co_await engine::NextFrame{};
    if (BuildInfo::IsDebugBuild()) engine::Debug::Log("DONE INITIALiZING GAME COMPONENTS");
    OnInitialisationComplete();
}

void GameManagerComponent::OnInitialisationComplete() {
    // Set before the event, so handlers already read IsInitialized as true.
    isInitialized_ = true;
    Log::Verbose("GameManager initialization complete.");
    if (!InitilisationComplete.Empty()) InitilisationComplete(*this);
}

}  // namespace Quellix::Ambit
