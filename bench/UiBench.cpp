// The UI's steady costs, each next to a reference in the same run:
//  - one frame of a UI tree of 501 elements (a canvas with 20 panels in
//    vertical layout groups, each with 24 images in a row): layout (groups
//    and rectangles, nothing to move) and 10 pointer hit tests, with the
//    heap allocations per frame; the reference: 10 hit tests over the same
//    500 rectangles kept in a flat array;
//  - one touch (pressed and lifted: a click) on a screen of 50 buttons in
//    nested layout groups (a column of 5 panels, each a column of 2 rows of
//    5 buttons), through the event system; the reference: the press and the
//    lift found in a flat array of the 50 rectangles, and the click called.

#include "bench/support/AllocationCounting.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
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

std::unique_ptr<Engine> MakeEngine() {
    EngineSettings settings;
    settings.logToConsole = false;
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    auto engine = std::make_unique<Engine>(std::move(settings), std::make_unique<ManualClockSource>());
    engine->scenes().Register("Bench", {});
    engine->Launch();
    return engine;
}

// A screen-space canvas that places its children in a column.
VerticalLayoutGroup& CanvasColumn() {
    GameObject& canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject.AddComponent<Canvas>();
    return canvasObject.AddComponent<VerticalLayoutGroup>();
}

Vector2 Probe(int k) { return {float(k * 123 % 1280), float(k * 71 % 720)}; }

void BM_SteadyFrameWith10HitTests_501Elements(benchmark::State& state) {
    const auto engine = MakeEngine();
    UiSystem& ui = engine->ui();
    VerticalLayoutGroup& column = CanvasColumn();
    column.spacing = 2;
    GameObject& canvasObject = column.gameObject();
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
    ui.Layout();  // the first layout places everything; the frames after find nothing to move
    int hits = 0;
    long allocations = 0;
    {
        const testing::AllocationCounter count;
        for (auto _ : state) {
            ui.Layout();
            for (int k = 0; k < 10; ++k) hits += ui.Raycast(Probe(k)) != nullptr ? 1 : 0;
        }
        allocations = count.allocations();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["elements"] = elements;
    bench::ReportAllocations(state, allocations);
}
BENCHMARK(BM_SteadyFrameWith10HitTests_501Elements)->Unit(benchmark::kMicrosecond);

void BM_ReferenceFlatHitTests(benchmark::State& state) {
    std::vector<Rect> rects;
    for (int i = 0; i < 500; ++i) rects.emplace_back(float(i % 24) * 53.0f, float(i / 24) * 32.0f, 52.0f, 30.0f);
    int hits = 0;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            const Vector2 p = Probe(k);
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

constexpr int kPanels = 5;
constexpr int kRowsPerPanel = 2;
constexpr int kButtonsPerRow = 5;
constexpr Vector2 kButtonSize{200.0f, 60.0f};

Touch TouchAt(Vector2 at, TouchPhase phase) {
    Touch t;
    t.fingerId = 0;
    t.position = at;
    t.phase = phase;
    return t;
}

void BM_OneTouchOn50ButtonsInNestedLayoutGroups(benchmark::State& state) {
    const auto engine = MakeEngine();
    UiSystem& ui = engine->ui();
    VerticalLayoutGroup& column = CanvasColumn();
    column.childForceExpandHeight = false;
    GameObject& canvasObject = column.gameObject();
    auto& events = GameObject::Create("EventSystem").AddComponent<EventSystem>();
    long clicks = 0;
    std::vector<Button*> buttons;
    for (int p = 0; p < kPanels; ++p) {
        RectTransform& panel = Node("panel", canvasObject.transform(), {1280, 140});
        panel.gameObject().AddComponent<VerticalLayoutGroup>().spacing = 4;
        for (int r = 0; r < kRowsPerPanel; ++r) {
            RectTransform& row = Node("row", panel, {1280, 64});
            auto& rowGroup = row.gameObject().AddComponent<HorizontalLayoutGroup>();
            rowGroup.spacing = 8;
            rowGroup.childControlWidth = false;
            rowGroup.childControlHeight = false;
            for (int b = 0; b < kButtonsPerRow; ++b) {
                GameObject& go = Node("button", row, kButtonSize).gameObject();
                go.AddComponent<Image>();
                auto& button = go.AddComponent<Button>();
                button.onClick().Add([&clicks] { ++clicks; });
                buttons.push_back(&button);
            }
        }
    }
    engine->RunFrame(1.0f / 60.0f);  // the Start calls
    ui.Layout();
    // The middle button of the screen.
    const std::array<Vector3, 4> corners =
        RectTransformOf(*buttons[buttons.size() / 2 + kButtonsPerRow / 2]).GetWorldCorners();
    const Vector2 at((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    const std::vector<Touch> press{TouchAt(at, TouchPhase::Began)};
    const std::vector<Touch> lift{TouchAt(at, TouchPhase::Ended)};
    for (auto _ : state) {
        events.Process(press);
        events.Process(lift);
    }
    if (clicks != state.iterations()) state.SkipWithError("the touch did not click the button");
    state.counters["buttons"] = static_cast<double>(buttons.size());
}
BENCHMARK(BM_OneTouchOn50ButtonsInNestedLayoutGroups)->Unit(benchmark::kMicrosecond);

void BM_ReferenceFlatTouchOn50Rectangles(benchmark::State& state) {
    std::vector<Rect> rects;
    for (int i = 0; i < kPanels * kRowsPerPanel * kButtonsPerRow; ++i) {
        rects.emplace_back(float(i % kButtonsPerRow) * 208.0f, float(i / kButtonsPerRow) * 70.0f, kButtonSize.x,
                           kButtonSize.y);
    }
    long clicks = 0;
    const std::function<void()> click = [&clicks] { ++clicks; };
    const Vector2 at(2 * 208.0f + 100.0f, 5 * 70.0f + 30.0f);
    const auto find = [&rects](Vector2 p) {
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            if (it->Contains(p)) return static_cast<int>(it - rects.rbegin());
        }
        return -1;
    };
    for (auto _ : state) {
        const int pressed = find(at);
        benchmark::DoNotOptimize(pressed);
        if (find(at) == pressed && pressed >= 0) click();
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_ReferenceFlatTouchOn50Rectangles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
