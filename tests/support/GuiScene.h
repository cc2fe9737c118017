#pragma once
// A headless screen for the game's widgets: the engine's UI system and a
// scripted input source, a screen of a given size (landscape when wider than
// tall), the event bus, a screen-space canvas and its event system, and
// helpers to build rectangles and to move fingers frame by frame. Drawn,
// it renders each frame on the software renderer at the screen's size.
//
//   engine::testing::GuiScene s(1280, 720);
//   engine::RectTransform& ring = s.Box("ring", {0, 0, 200, 200}, {0.5f, 0.5f});
//   s.Press({100, 100}); s.Move({250, 100}); s.Release({250, 100});

#include <memory>
#include <utility>

#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/events/EventAggregator.h"
#include "tests/support/HeadlessEngine.h"

namespace engine::testing {

class GuiScene {
public:
    GuiScene(int width, int height, HeadlessEngine::Options options = {}, bool drawn = false) : h(std::move(options)) {
        if (drawn) h.engine().render().SetDevice(RenderDevice::CreateSoftware(width, height));
        drawn_ = drawn;
        auto script = std::make_unique<ScriptedInputSource>();
        script_ = script.get();
        h.engine().input().SetSource(std::move(script));
        SetScreen(width, height);
        h.Launch();
        bus = &GameObject::Create("bus").AddComponent<Vornak::Events::Aggregators::EventAggregator>();
        canvas = &GameObject::Create<RectTransform>("Canvas").AddComponent<Canvas>();
        events = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
        ui().Layout();
    }

    UiSystem& ui() { return h.engine().ui(); }
    // None unless drawn.
    RenderSystem* render() { return drawn_ ? &h.engine().render() : nullptr; }

    // The screen's size in pixels; its shape gives the orientation.
    void SetScreen(int width, int height) {
        h.engine().application().screen().FollowDisplay(width, height);
        ui().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        if (drawn_) h.engine().render().device()->Resize(width, height);
    }

    // A rectangle under `parent` (the canvas by default) placed by its own
    // pivot at `at` within the parent's rectangle, measured from the
    // parent's bottom-left corner.
    RectTransform& Box(const char* name, Rect at, Vector2 pivot = {0.0f, 0.0f}, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create<RectTransform>(name, parent != nullptr ? parent : &canvas->transform());
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot(pivot);
        rt.SetSizeDelta(at.size());
        rt.SetAnchoredPosition(at.position());
        return rt;
    }
    Image& ImageBox(const char* name, Rect at, Vector2 pivot = {0.0f, 0.0f}, Transform* parent = nullptr) {
        return Box(name, at, pivot, parent).gameObject().AddComponent<Image>();
    }

    // Each of these is one frame of input, stepped.
    void Press(Vector2 at, int finger = 0) { Frame(InputEvent::Kind::PointerDown, at, finger); }
    void Move(Vector2 at, int finger = 0) { Frame(InputEvent::Kind::PointerMove, at, finger); }
    void Release(Vector2 at, int finger = 0) { Frame(InputEvent::Kind::PointerUp, at, finger); }
    // Events for the next frame without stepping (several fingers in one frame).
    void Add(InputEvent::Kind kind, Vector2 at, int finger = 0) { script_->Add(InputEvent::Pointer(kind, finger, at)); }
    void StepInput() {
        script_->EndFrame();
        h.Step();
    }

    HeadlessEngine h;
    Vornak::Events::Aggregators::EventAggregator* bus = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

private:
    void Frame(InputEvent::Kind kind, Vector2 at, int finger) {
        Add(kind, at, finger);
        StepInput();
    }

    bool drawn_ = false;
    ScriptedInputSource* script_ = nullptr;
};

}  // namespace engine::testing
