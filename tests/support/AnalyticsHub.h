#pragma once
// The analytics hub on a headless engine, as the first scene holds it: the
// persisted record's step (109) and the hub (110) on one object, run by
// priority (with any further steps given), the hub's events going to an
// AnalyticsRecording. A second hub on the same data folder is a restart.
//
//   engine::testing::HeadlessEngine h(GameServices::Options(folder));
//   AnalyticsHub hub(h);
//   hub.Start();                         // steps done
//   h.engine().NotifyPause(true);
//   EXPECT_EQ(hub.recording->Names(), ...);

#include "engine/object/GameObject.h"
#include "game/frame/analytics/AnalyticsPersistence.h"
#include "game/frame/analytics/LogManager.h"
#include "game/frame/loader/AppLaunchReport.h"
#include "tests/support/AnalyticsRecording.h"
#include "tests/support/GameServices.h"
#include "tests/support/HeadlessEngine.h"

#include <functional>
#include <optional>

namespace Vornak::testing {

class AnalyticsHub {
public:
    // `more` adds to the hub's object (steps found there run too).
    explicit AnalyticsHub(engine::testing::HeadlessEngine& h, std::function<void(engine::GameObject&)> more = {})
        : h_(h) {
        h_.AddScene("Hub", [this, more = std::move(more)](engine::Scene) {
            engine::GameObject& root = engine::GameObject::Create("Analytics");
            persistence = &root.AddComponent<AnalyticsPersistenceManagerAdapterComponent>();
            hub = &root.AddComponent<LogManager>();
            if (more) more(root);
            runner = &root.AddComponent<StepRunner>();
            for (GameInitialization* step : root.GetComponents<GameInitialization>()) runner->steps.emplace_back(step);
        });
    }

    // Launches, gives the hub its feature (and `beforeSteps` its turn) and runs the steps to their end.
    void Start(const std::function<void()>& beforeSteps = {}) {
        h_.Launch();
        recording.emplace();
        hub->Feature = recording->feature;
        if (beforeSteps) beforeSteps();
        for (int frame = 0; frame < 20 && !runner->done; ++frame) h_.Step();
    }
    // The loader's report of the launch, as the first scene switch makes it.
    static void ReportLaunch() { DravEngine::Loader::AppLaunchReport::ReportOnce(); }

    std::optional<AnalyticsRecording> recording;
    engine::Ref<LogManager> hub;
    engine::Ref<AnalyticsPersistenceManagerAdapterComponent> persistence;
    engine::Ref<StepRunner> runner;

private:
    engine::testing::HeadlessEngine& h_;
};

}  // namespace Vornak::testing
