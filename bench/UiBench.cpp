// One frame of a UI tree of 500 elements (a canvas with 20 panels in
// vertical layout groups, each with 24 images in a row): layout (groups and
// rectangles) and 10 pointer hit tests, next to the reference: 10 hit
// tests over the same 500 rectangles kept in a flat array.

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

RectTransform& Node(const char* name, Transform& parent, Vector2 size) {
    GameObject& go = GameObject::Create<RectTransform>(name, &parent);
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetSizeDelta(size);
    return rt;
}

void BM_LayoutAndHitTestA500ElementTree(benchmark::State& state) {
    auto clock = std::make_unique<ManualClockSource>();
    Engine engine({}, std::move(clock));
    UiSystem& ui = engine.ui();
    engine.scenes().Register("Bench", {});
    engine.Launch();
    GameObject& canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& column = canvasObject.AddComponent<VerticalLayoutGroup>();
    column.spacing = 2;
    int elements = 1;
    for (int p = 0; p < 20; ++p) {
        RectTransform& panel = Node("panel", canvasObject.transform(), {1280, 30});
        panel.gameObject().AddComponent<Image>();
        auto& row = panel.gameObject().AddComponent<HorizontalLayoutGroup>();
        row.spacing = 1;
        ++elements;
        for (int i = 0; i < 24; ++i) {
            Node("cell", panel, {40, 30}).gameObject().AddComponent<Image>();
            ++elements;
        }
    }
    int hits = 0;
    for (auto _ : state) {
        ui.Layout();
        for (int k = 0; k < 10; ++k)
            hits += ui.Raycast({float(k * 123 % 1280), float(k * 71 % 720)}) != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["elements"] = elements;
}
BENCHMARK(BM_LayoutAndHitTestA500ElementTree)->Unit(benchmark::kMillisecond);

void BM_ReferenceFlatHitTests(benchmark::State& state) {
    std::vector<Rect> rects;
    for (int i = 0; i < 500; ++i) rects.emplace_back(float(i % 24) * 53.0f, float(i / 24) * 32.0f, 52.0f, 30.0f);
    int hits = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            const Vector2 p(float(k * 123 % 1280), float(k * 71 % 720));
            for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
                if (it->Contains(p)) {
                    ++hits;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ReferenceFlatHitTests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
