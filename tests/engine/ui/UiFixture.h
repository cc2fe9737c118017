#pragma once
// A headless UI: a 400 x 200 screen-space canvas, an event system fed
// with touches by hand, and helpers to build rectangles.

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace engine::testing {

// A child rectangle of `parent` placed at `at` in the parent's space (its
// anchors at the parent's bottom-left, its pivot at its own bottom-left).
inline RectTransform& BoxIn(const char* name, Rect at, Transform& parent) {
    GameObject& go = GameObject::Create<RectTransform>(name, &parent);
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(at.size());
    rt.SetAnchoredPosition(at.position());
    return rt;
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : ui_(h_.engine().ui()) {
        ui_.SetScreenSize({400.0f, 200.0f});
        h_.Launch();
        canvas_ = &GameObject::Create<RectTransform>("Canvas").AddComponent<Canvas>();
        events_ = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
        ui_.Layout();
    }

    // A child rectangle of `parent` (the canvas by default) with its anchors
    // at the parent's bottom-left and its pivot at its own bottom-left.
    RectTransform& Box(const char* name, Rect at, Transform* parent = nullptr) {
        return BoxIn(name, at, parent != nullptr ? *parent : canvas_->transform());
    }
    Image& ImageBox(const char* name, Rect at, Transform* parent = nullptr) {
        return Box(name, at, parent).gameObject().AddComponent<Image>();
    }

    void Send(TouchPhase phase, Vector2 at, int finger = 0) {
        Touch t;
        t.fingerId = finger;
        t.position = at;
        t.phase = phase;
        events_->Process({t});
    }
    void Tap(Vector2 at) {
        Send(TouchPhase::Began, at);
        Send(TouchPhase::Ended, at);
    }

    HeadlessEngine h_;
    UiSystem& ui_;
    Canvas* canvas_ = nullptr;
    EventSystem* events_ = nullptr;
};

}  // namespace engine::testing
