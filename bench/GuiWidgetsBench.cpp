// The frame hooks of a screen-sized tree of the game's widgets: 200 of them
// on a 1280 x 720 canvas (50 followers tracking moving world objects, 50
// coloured buttons, 50 canvas-group synchronizers, 20 screen scalers, 10
// screen-width scalers, 10 constant-height scalers, 10 camera scalers), one
// engine frame each, beside the peer: the same tree (objects, images,
// buttons, groups) without the widget components. The difference is the
// widgets' share; the counter gives the heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/application/ApplicationState.h"
#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/ManualClockSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/gui/GUICanvasGroupSynchronizer.h"
#include "game/frame/gui/GUIColoredButton.h"
#include "game/frame/gui/GUIConstantHeightScaler.h"
#include "game/frame/gui/GUIFollower.h"
#include "game/frame/gui/GUIScaler.h"
#include "game/frame/gui/GUIScreenScalers.h"

namespace {

using namespace DravEngine::GUI;

// Both benchmarks take the same path: RunFrames has Build make an engine holding the tree, steps
// it past its first frames and then times RunFrame alone. The flag passed to Build decides only
// whether the widget components are added; the objects, images, buttons, groups and the moving
// creatures exist either way. Subtracting one result from the other therefore leaves the widgets'
// share, as long as anything new that is not a widget is added to both trees.
constexpr float kFrameTime = 1.0f / 60.0f;

// Moves the followed world objects every frame, in both runs.
class Mover : public engine::Component {
public:
    // Not owned: Build fills this before the first frame, and the creatures must live as long as
    // the mover does.
    std::vector<engine::Transform*> moved;

protected:
    void Update() override {
        // The step is per frame and nothing resets it, so after 600 frames each creature is about
        // 6 units along x. The followed positions thus differ in every measured frame.
        for (engine::Transform* t : moved) t->SetPosition(t->position() + engine::Vector3(0.01f, 0.0f, 0.0f));
    }
};

struct Tree {
    // Owns the engine that the tree runs in. It lives on the heap, so returning the Tree by value
    // does not move the engine itself.
    std::unique_ptr<engine::Engine> engine;
    int widgets = 0;
};

engine::RectTransform& Node(const char* name, engine::Transform& parent) {
    // The downcast holds only because Create is given RectTransform as the transform type; a plain
    // Create here would make it undefined behaviour.
    auto& rt = static_cast<engine::RectTransform&>(
        engine::GameObject::Create<engine::RectTransform>(name, &parent).transform());
    rt.SetSizeDelta({40, 30});
    return rt;
}

Tree Build(bool withWidgets) {
    Tree tree;
    engine::EngineSettings settings;
    settings.logToConsole = false;
    settings.application.persistentDataPath = "/tmp/vornak-bench/persistent";
    settings.application.temporaryCachePath = "/tmp/vornak-bench/cache";
    // The settings are moved from here, so every field has to be set above.
    tree.engine = std::make_unique<engine::Engine>(std::move(settings), std::make_unique<engine::ManualClockSource>());
    tree.engine->application().screen().FollowDisplay(1280, 720);
    tree.engine->scenes().Register("Bench", {});
    tree.engine->Launch();
    engine::GameObject& eye = engine::GameObject::Create("camera");
    eye.SetTag(std::string(engine::Camera::kMainCameraTag));
    eye.AddComponent<engine::Camera>();
    engine::GameObject& canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& canvas = canvasObject.transform();
    Mover& mover = engine::GameObject::Create("mover").AddComponent<Mover>();

    for (int i = 0; i < 50; ++i) {
        engine::GameObject& creature = engine::GameObject::Create("creature");
        mover.moved.push_back(&creature.transform());
        engine::RectTransform& label = Node("nickname", canvas);
        if (withWidgets) {
            auto& follower = label.gameObject().AddComponent<GUIFollower>();
            // The label moves itself: it is both the widget's host and the follower, while the
            // followee is a creature outside the canvas.
            follower.followerObject = &label;
            follower.followeeObject = &creature.transform();
            follower.offset = {0, 1, 0};
        }
    }
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& face = Node("button", canvas).gameObject();
        engine::Image& image = face.AddComponent<engine::Image>();
        engine::Button& button = face.AddComponent<engine::Button>();
        button.SetTargetGraphic(&image);
        // Even indices are interactable, odd ones not, so 25 buttons are in each state.
        button.SetInteractable(i % 2 == 0);
        if (withWidgets) {
            auto& colored = face.AddComponent<GUIColoredButton>();
            colored.button = &button;
            colored.normalColor = engine::Color::white;
            colored.deactiveColor = engine::Color::black;
        }
    }
    // One group serves as the source of all 50 synchronizers and comes on top of their own 50
    // groups.
    engine::CanvasGroup& source = Node("source", canvas).gameObject().AddComponent<engine::CanvasGroup>();
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& panel = Node("panel", canvas).gameObject();
        panel.AddComponent<engine::CanvasGroup>();
        if (withWidgets) panel.AddComponent<GUICanvasGroupSynchronizer>()._sourceCanvasGroup = &source;
    }
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& scaled = Node("scaled", canvas).gameObject();
        // The bare node stays in the tree without widgets, which keeps the object count equal.
        if (!withWidgets) continue;
        if (i < 20) {
            scaled.AddComponent<GUIScreenScaler>();
        } else if (i < 30) {
            scaled.AddComponent<GUIScreenWidthScaler>();
        } else if (i < 40) {
            scaled.AddComponent<GUIConstantHeightScaler>().maxScale = {2, 2};
        } else {
            scaled.AddComponent<GUIScaler>();
        }
    }
    // Kept by hand: 50 followers + 50 buttons + 50 synchronizers + 50 scalers (20 + 10 + 10 + 10).
    // Change it along with the loops.
    tree.widgets = withWidgets ? 200 : 0;
    return tree;
}

void RunFrames(benchmark::State& state, bool withWidgets) {
    Tree tree = Build(withWidgets);
    for (int i = 0; i < 3; ++i) tree.engine->RunFrame(kFrameTime);  // the Start calls, the first scaling
    long allocations = 0;
    {
        // The scope ends before the counters are filled in, so the allocations of reporting are
        // not counted as the frames' own.
        engine::testing::AllocationCounter count;
        for (auto _ : state) tree.engine->RunFrame(kFrameTime);
        allocations = count.allocations();
    }
    state.counters["widgets"] = tree.widgets;
    bench::ReportAllocations(state, allocations);
}

void BM_Frame_200Widgets(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_Frame_200Widgets)->Unit(benchmark::kMicrosecond);

void BM_Frame_SameTreeWithoutWidgets(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Frame_SameTreeWithoutWidgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
