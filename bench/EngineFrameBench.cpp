// The engine's frame overhead: one frame with 10,000 active components that
// each have an Update, next to a plain loop calling the same Update through
// a virtual call (the reference), an empty frame, and a frame resuming
// 1,000 routines. The counters give the time per component (or routine) per
// frame, and the heap allocations per frame in steady state (operator new
// is counted on the main thread). Then the teardown of a scene of 10,000 and
// 100,000 objects (each with a component that has an Update), per object,
// and the end-of-frame destruction of 10,000 siblings destroyed in one frame.

#include "bench/support/AllocationCounting.h"
#include "engine/loop/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kComponents = 10'000;
constexpr int kRoutines = 1'000;
constexpr float kFrameTime = 1.0f / 60.0f;

class Counter : public engine::Component {
public:
    long count = 0;

private:
    void Update() override { benchmark::DoNotOptimize(++count); }
};

// The same work without the engine: a virtual Update over a vector.
struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct PlainCounter final : Updatable {
    long count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};

std::unique_ptr<engine::Engine> MakeEngine(engine::SceneSystem::Builder builder) {
    engine::EngineSettings settings;
    settings.logToConsole = false;
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    auto made = std::make_unique<engine::Engine>(std::move(settings), std::make_unique<engine::ManualClockSource>());
    made->scenes().Register("Bench", std::move(builder));
    made->Launch();
    made->RunFrame(kFrameTime);  // the Start calls
    return made;
}

// Runs the frames under measurement and reports the time per unit and the allocations per frame.
void RunFrames(benchmark::State& state, engine::Engine& engine, int units) {
    long allocations = 0;
    {
        engine::testing::AllocationCounter count;
        for (auto _ : state) engine.RunFrame(kFrameTime);
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations);
    if (units > 0) {
        state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * units,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

void BM_Frame_10000_Updates(benchmark::State& state) {
    auto engine = MakeEngine([](engine::Scene) {
        for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("counter").AddComponent<Counter>();
    });
    RunFrames(state, *engine, kComponents);
}
BENCHMARK(BM_Frame_10000_Updates);

void BM_Reference_10000_VirtualUpdates(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state) {
        for (const auto& o : objects) o->Update();
    }
    state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reference_10000_VirtualUpdates);

// A component without per-frame hooks.
class Quiet : public engine::Component {};

// Components without per-frame hooks cost nothing per frame.
void BM_Frame_10000_QuietComponents(benchmark::State& state) {
    auto engine = MakeEngine([](engine::Scene) {
        for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("quiet").AddComponent<Quiet>();
    });
    RunFrames(state, *engine, kComponents);
}
BENCHMARK(BM_Frame_10000_QuietComponents);

void BM_Frame_Empty(benchmark::State& state) {
    auto engine = MakeEngine({});
    RunFrames(state, *engine, 0);
}
BENCHMARK(BM_Frame_Empty);

class Host : public engine::Component {};

engine::Routine EveryFrame(long& steps) {
    for (;;) {
        benchmark::DoNotOptimize(++steps);
        co_yield nullptr;
    }
}

engine::Routine EveryQuarterSecond(long& steps) {
    for (;;) {
        benchmark::DoNotOptimize(++steps);
        co_await engine::WaitForSeconds{0.25f};
    }
}

void RunRoutines(benchmark::State& state, engine::Routine (*routine)(long&)) {
    long steps = 0;
    auto engine = MakeEngine([&steps, routine](engine::Scene) {
        Host& host = engine::GameObject::Create("host").AddComponent<Host>();
        for (int i = 0; i < kRoutines; ++i) host.StartCoroutine(routine(steps));
    });
    RunFrames(state, *engine, kRoutines);
}

void BM_Frame_1000_Routines(benchmark::State& state) { RunRoutines(state, &EveryFrame); }
BENCHMARK(BM_Frame_1000_Routines);

void BM_Frame_1000_WaitingRoutines(benchmark::State& state) { RunRoutines(state, &EveryQuarterSecond); }
BENCHMARK(BM_Frame_1000_WaitingRoutines);

// Unloading a scene of `state.range(0)` objects (by loading an empty one);
// building it again is not timed.
void BM_Teardown(benchmark::State& state) {
    const auto objects = static_cast<int>(state.range(0));
    auto engine = MakeEngine({});
    const int full = engine->scenes().Register("Full", [objects](engine::Scene) {
        for (int i = 0; i < objects; ++i) engine::GameObject::Create("counter").AddComponent<Counter>();
    });
    const int empty = engine->scenes().Register("Empty", {});
    for (auto _ : state) {
        state.PauseTiming();
        engine->scenes().LoadNow(full, engine::LoadSceneMode::Single);
        state.ResumeTiming();
        engine->scenes().LoadNow(empty, engine::LoadSceneMode::Single);
    }
    state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Teardown)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One frame at whose end `state.range(0)` children of one parent, each with
// an Update, are destroyed (Object::Destroy in the frame, front to back);
// making them is not timed.
void BM_DestroySiblings(benchmark::State& state) {
    const auto children = static_cast<int>(state.range(0));
    auto engine = MakeEngine({});
    engine::GameObject& parent = engine::GameObject::Create("parent");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < children; ++i)
            engine::GameObject::Create("child", &parent.transform()).AddComponent<Counter>();
        engine->RunFrame(kFrameTime);  // their Start calls
        for (int i = 0; i < children; ++i) engine::Object::Destroy(&parent.transform().GetChild(i).gameObject());
        state.ResumeTiming();
        engine->RunFrame(kFrameTime);
    }
    state.counters["per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * children,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroySiblings)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
