/*
 * Drives the game's start as one chain of routines: the framework's start, the start-up steps one
 * after another, then the request for the first scene. The steps come from a given list or from
 * the children, and a guard around each keeps its error from ending the chain.
 */
#include "game/frame/startup/GameContext.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/routine/IEnumerator.h"
#include "engine/routine/Waits.h"
#include "framework/device/Toast.h"
#include "game/frame/global/GameController.h"
#include "game/frame/global/SavesController.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace Vornak {
namespace {

// Runs a step's routine and turns its failure into a log entry naming the
// step, so that the start goes on with the next step.
class GuardedStep final : public engine::IEnumerator {
public:
    GuardedStep(std::string name, engine::Routine routine) : name_(std::move(name)), routine_(std::move(routine)) {}

    // Returning false after an error ends the step like a normal finish, so the routine waiting on
    // it resumes.
    bool MoveNext() override {
        try {
            return routine_.MoveNext();
        } catch (...) {
            engine::Debug::LogError(
                base::Format(GameContext::kStepFailedText, name_, base::DescribeException(std::current_exception())));
            return false;
        }
    }
    const engine::WaitInstruction& Current() const override { return routine_.Current(); }

private:
    std::string name_;
    engine::Routine routine_;
};

}  // namespace

void GameContext::OnCreated() {
    ApplicationContext::OnCreated();
    if (_GameInitializations.empty()) {
        for (GameInitialization* step : GetComponentsInChildren<GameInitialization>(true)) {
            _GameInitializations.emplace_back(step);
        }
    }
}

engine::Routine GameContext::StartSequence() {
    // The flag is set only once the framework's start has finished; a call after that returns
    // without running the steps again.
    if (isInitialized_) co_return;
    co_await ApplicationContext::StartSequence();
    isInitialized_ = true;
    Quellix::Ambit::Native::NativeApi::SetToastEnabled(engine::Debug::isDebugBuild());
    co_await RunInitializations();
    LoadStarterScene();
    co_await engine::NextFrame{};
}

engine::Routine GameContext::RunInitializations() {
    // Sorting a copy leaves the list in its given order and lets it be replaced while a step spans
    // frames. Empty references are left out because the comparison dereferences both sides.
    std::vector<engine::Ref<GameInitialization>> steps;
    for (const engine::Ref<GameInitialization>& step : _GameInitializations) {
        if (step) steps.push_back(step);
    }
    // Stable, so priorities 500, 100, 100 run as the two 100s in list order, then the 500.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& x, const auto& y) { return GameInitialization::Compare(*x, *y) < 0; });
    for (const engine::Ref<GameInitialization>& step : steps) {
        if (!step) continue;  // destroyed by an earlier step
        // Copied now, because the step may be destroyed while its routine runs and the log entry
        // still needs the name.
        std::string name = step->name();
        engine::Routine routine;
        try {
            // This try catches what the call itself throws; errors raised while the routine runs
            // are caught in GuardedStep.
            routine = step->Initialize();
        } catch (...) {
            engine::Debug::LogError(
                base::Format(kStepFailedText, name, base::DescribeException(std::current_exception())));
            continue;
        }
        co_await engine::EnumeratorPtr(std::make_shared<GuardedStep>(std::move(name), std::move(routine)));
    }
}

void GameContext::LoadStarterScene() {
    const bool launched = Global::SavesController::DidLogFirstAppLaunch();
    Global::GameController::GetInstance().LoadScene(
        launched ? _appLaunchStarterSceneName : _firstLaunchStarterSceneName, true);
}

}  // namespace Vornak
