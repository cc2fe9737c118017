// One animator update of 200 bots, as the frame's Animator slot runs it:
// each plays a two-state graph (idle and walk, switched by a float
// parameter that the states' behaviours drive), with a looping clip of two
// curves on its transform and an event per pass. The counter gives the cost
// per animator. The reference does the same work by hand: two curve
// evaluations, the transform writes and one virtual behaviour call per bot.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kAnimators = 200;
constexpr float kFrameTime = 1.0f / 60.0f;

const char* kGraph = R"({
  "parameters": [ {"name": "Speed", "type": "float", "default": 0} ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "clip": "Idle", "behaviours": ["Sense"],
        "transitions": [ {"to": "Walk", "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]} ] },
      { "name": "Walk", "clip": "Walk", "speedParameter": "Speed", "behaviours": ["Sense"],
        "transitions": [ {"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]} ] } ] } ],
  "clips": [
    { "name": "Idle", "length": 1, "loop": true,
      "curves": [ {"property": "localScale.x", "keys": [[0, 1], [0.5, 1.1], [1, 1]]},
                  {"property": "localScale.y", "keys": [[0, 1], [0.5, 0.9], [1, 1]]} ] },
    { "name": "Walk", "length": 0.5, "loop": true,
      "curves": [ {"property": "localScale.x", "keys": [[0, 1], [0.25, 1.2], [0.5, 1]]},
                  {"property": "localScale.y", "keys": [[0, 1], [0.25, 0.8], [0.5, 1]]} ],
      "events": [ {"time": 0.25, "function": "Step"} ] } ]
})";

// Counts time in its state and flips the bot's speed every 2 s of it.
class Sense final : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) override {
        elapsed_ += kFrameTime;
        if (elapsed_ < 2.0f) return;
        elapsed_ = 0.0f;
        animator.SetFloat(speedHash, state.IsName("Idle") ? 1.0f : 0.0f);
    }
    static inline const int speedHash = engine::StringToHash("Speed");

private:
    float elapsed_ = 0.0f;
};

class Bot final : public engine::Component {
public:
    long steps = 0;
};

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineSettings settings;
    settings.logToConsole = false;
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    return std::make_unique<engine::Engine>(std::move(settings), std::make_unique<engine::ManualClockSource>());
}

void BM_Animator_200Bots(benchmark::State& state) {
    const auto made = MakeEngine();
    engine::Engine& engine = *made;
    engine::AnimationRegistry& registry = engine.animation().registry();
    registry.RegisterBehaviour<Sense>("Sense");
    registry.RegisterOperation<Bot>("Bot", "Step", [](Bot& bot, const engine::AnimationEvent&) { ++bot.steps; });
    const auto graph = engine::AnimatorController::Parse("Bot", kGraph);
    engine.scenes().Register("Bench", [&](engine::Scene) {
        for (int i = 0; i < kAnimators; ++i) {
            engine::GameObject& object = engine::GameObject::Create("bot");
            object.AddComponent<Bot>();
            auto& animator = object.AddComponent<engine::Animator>();
            animator.SetRuntimeAnimatorController(engine::Ref<engine::AnimatorController>(graph.get()));
            // Spread them over the cycle.
            animator.Play("Idle", 0, static_cast<float>(i) / kAnimators);
        }
    });
    engine.Launch();
    for (auto _ : state) engine.animation().UpdateAll(kFrameTime);
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAnimators,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Animator_200Bots)->Unit(benchmark::kMicrosecond);

// The reference: the same curves and writes by hand, one virtual call per bot.
struct Behaviour {
    virtual ~Behaviour() = default;
    virtual void Tick(float& speed) = 0;
};
struct PlainSense final : Behaviour {
    float elapsed = 0.0f;
    void Tick(float& speed) override {
        elapsed += kFrameTime;
        if (elapsed < 2.0f) return;
        elapsed = 0.0f;
        speed = speed > 0.5f ? 0.0f : 1.0f;
    }
};

void BM_Reference_200HandWrittenBots(benchmark::State& state) {
    const auto engine = MakeEngine();  // graphs are engine objects
    const auto graph = engine::AnimatorController::Parse("Bot", kGraph);
    const engine::AnimationClip& clip = graph->clips()[0];
    struct PlainBot {
        std::unique_ptr<Behaviour> behaviour = std::make_unique<PlainSense>();
        float time = 0.0f;
        float speed = 0.0f;
        engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    };
    std::vector<PlainBot> bots(kAnimators);
    for (int i = 0; i < kAnimators; ++i) bots[static_cast<std::size_t>(i)].time = static_cast<float>(i) / kAnimators;
    for (auto _ : state) {
        for (PlainBot& bot : bots) {
            bot.time += kFrameTime;
            if (bot.time >= clip.length) bot.time -= clip.length;
            bot.scale.x = clip.curves[0].curve.Evaluate(bot.time);
            bot.scale.y = clip.curves[1].curve.Evaluate(bot.time);
            bot.behaviour->Tick(bot.speed);
        }
        benchmark::DoNotOptimize(bots.data());
    }
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations()) * kAnimators,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reference_200HandWrittenBots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
