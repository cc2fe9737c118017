// The game frame's per-frame costs: one engine frame with the game's sound
// manager (its authored table on the real mixer, SDL's dummy driver; 8 fades
// running, 4 step sounds requested every frame, a theme playing) beside the
// same frame without it; and a pool request over 1,000 instances whose only
// free one is the last, beside a plain scan of the same objects. The
// counters give the manager's share of the frame and the heap allocations
// per frame on the main thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"
#include "game/frame/pool/PoolController.h"
#include "game/frame/pool/StandardPoolObject.h"
#include "game/frame/sound/SoundController.h"
#include "game/frame/sound/SoundTable.h"
#include "tests/support/SourceTree.h"

namespace {

using DravEngine::Pool::PoolController;
using DravEngine::Pool::StandardPoolObject;
using DravEngine::Sound::SoundController;
using DravEngine::Sound::SoundIDs;
using DravEngine::Sound::SoundState;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kPoolSize = 1'000;

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineSettings settings;
    settings.logToConsole = false;
    settings.assetsPath = engine::testing::SourceDir() / "assets";
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    auto made = std::make_unique<engine::Engine>(std::move(settings), std::make_unique<engine::ManualClockSource>());
    made->scenes().Register("Bench", {});
    made->Launch();
    return made;
}

// Requests the four step sounds every frame, as walking creatures do.
class Walker : public engine::Component {
public:
    SoundController* sounds = nullptr;

protected:
    void Update() override {
        for (const SoundIDs id : {SoundIDs::charge, SoundIDs::fly, SoundIDs::pacificated, SoundIDs::spitPuddle}) {
            sounds->PlaySoundStep(id);
        }
    }
};

void RunFrames(benchmark::State& state, engine::Engine& engine) {
    engine.RunFrame(kFrameTime);  // the Start calls
    long allocations = 0;
    {
        engine::testing::AllocationCounter count;
        for (auto _ : state) engine.RunFrame(kFrameTime);
        allocations = count.allocations();
    }
    bench::ReportAllocations(state, allocations);
}

void BM_Frame_SoundManager(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->audio().Open({});
    const engine::Ref<DravEngine::Sound::SoundTable> table =
        engine::Resources::Load<DravEngine::Sound::SoundTable>("Sounds/SoundTable");
    SoundController& sounds = table->Build();
    state.counters["rows"] = static_cast<double>(sounds.soundsData.size());
    engine::GameObject::Create("walker").AddComponent<Walker>().sounds = &sounds;
    const SoundIDs faded[] = {SoundIDs::mainMenu1, SoundIDs::mainMenu2, SoundIDs::game1, SoundIDs::game2,
                              SoundIDs::roar,      SoundIDs::stomp,     SoundIDs::eaten, SoundIDs::levelUp};
    for (const SoundIDs id : faded) sounds.SetSoundState(id, SoundState::fading, 1e6f, 0.0f, SoundState::stop, {});
    RunFrames(state, *engine);
}
BENCHMARK(BM_Frame_SoundManager);

// The peer: the same engine and mixer without the manager.
void BM_Frame_WithoutSoundManager(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->audio().Open({});
    RunFrames(state, *engine);
}
BENCHMARK(BM_Frame_WithoutSoundManager);

void BM_GetFreeObject_1000_FreeLast(benchmark::State& state) {
    auto engine = MakeEngine();
    engine::Template& critter = engine::Resources::RegisterTemplate(
        "Critter", [](engine::GameObject& root) { root.AddComponent<StandardPoolObject>(); });
    PoolController<StandardPoolObject> pool(&critter, kPoolSize, 1);
    pool.CreateImmediately(nullptr);
    pool.DisableAll();
    for (int i = 0; i < kPoolSize - 1; ++i) pool.GetFreeObject(false)->Activate();
    StandardPoolObject* last = nullptr;
    for (auto _ : state) {
        last = pool.GetFreeObject(false);
        benchmark::DoNotOptimize(last);
    }
    if (last == nullptr) state.SkipWithError("no free object");
}
BENCHMARK(BM_GetFreeObject_1000_FreeLast);

// The peer: the first inactive object of the same 1,000, by a plain scan.
void BM_Reference_1000_ActivityScan(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < kPoolSize; ++i) objects.push_back(&engine::GameObject::Create("critter"));
    objects.back()->SetActive(false);
    for (auto _ : state) {
        auto free = std::find_if(objects.begin(), objects.end(),
                                 [](const engine::GameObject* o) { return !o->activeInHierarchy(); });
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_Reference_1000_ActivityScan);

}  // namespace

BENCHMARK_MAIN();
