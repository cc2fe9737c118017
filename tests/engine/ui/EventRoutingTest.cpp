// Pointer events on the top-most element: enter and exit, press, click and drag.

#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>

namespace engine {
namespace {

// Writes every event it gets as "name:event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is held by reference, so several recorders can write into one list and the order
    // between objects shows; the list must outlive each of them.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& d) override { Note("drag " + std::to_string(int(d.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    void Note(const std::string& what) { log_.push_back(name() + ":" + what); }
    std::vector<std::string>& log_;
};

// Accepts hits only on the left half of the screen.
class LeftHalfOnly : public Component, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 p, const Camera*) const override { return p.x < 200; }
};

class EventRoutingTest : public testing::UiFixture {
protected:
    Recorder& Recorded(const char* name, Rect at, Transform* parent = nullptr) {
        return ImageBox(name, at, parent).gameObject().AddComponent<Recorder>(log_);
    }
    std::vector<std::string> log_;
};

// Both boxes contain (100, 100), as front covers 50 to 150 each way, yet back gets neither the
// press nor an enter: it is a sibling, not a parent. Only back contains (10, 10).
TEST_F(EventRoutingTest, TopMostElementTakesThePressAndTheClick) {
    Recorded("back", {0, 0, 200, 200});
    Recorded("front", {50, 50, 100, 100});  // a later sibling draws on top
    Tap({100, 100});
    EXPECT_EQ(log_, (std::vector<std::string>{"front:enter", "front:down", "front:up", "front:click", "front:exit"}));
    log_.clear();
    Tap({10, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"back:enter", "back:down", "back:up", "back:click", "back:exit"}));
}

// The press stays with the element it began on: a gets the up though the finger has left
// everything, and no click follows. Enters run from parent to child, exits from child to parent.
// The panel spans x 0 to 300, so it is left only at x 350.
TEST_F(EventRoutingTest, MovingAcrossElementsEntersAndExitsUpToTheCommonParent) {
    Recorder& panel = Recorded("panel", {0, 0, 300, 200});
    Recorded("a", {0, 0, 100, 100}, &panel.transform());
    Recorded("b", {150, 0, 100, 100}, &panel.transform());
    // Far more than the 300 pixels moved here, so no begin or drag entries mix into the log.
    events_->pixelDragThreshold = 1000;
    Send(TouchPhase::Began, {50, 50});
    Send(TouchPhase::Moved, {200, 50});  // a to b: the panel stays entered
    Send(TouchPhase::Moved, {350, 50});  // off everything
    Send(TouchPhase::Ended, {350, 50});
    EXPECT_EQ(log_, (std::vector<std::string>{"panel:enter", "a:enter", "a:down", "a:exit", "b:enter", "b:exit",
                                              "panel:exit", "a:up"}));
}

// The distance is measured from the press at x 50: 55 is 5 away and starts nothing, 62 is 12 away
// and sends begin and the first drag together. Each drag carries the step since the previous
// event, 62 - 55 = 7 and then 70 - 62 = 8. On release, up comes before end.
TEST_F(EventRoutingTest, DragBeginsPastTheThresholdAndCancelsTheClick) {
    Recorded("item", {0, 0, 200, 200});
    Send(TouchPhase::Began, {50, 50});
    Send(TouchPhase::Moved, {55, 50});  // under the 10 pixel threshold
    Send(TouchPhase::Moved, {62, 50});
    Send(TouchPhase::Moved, {70, 50});
    Send(TouchPhase::Ended, {70, 50});
    EXPECT_EQ(log_, (std::vector<std::string>{"item:enter", "item:down", "item:begin", "item:drag 7", "item:drag 8",
                                              "item:up", "item:end", "item:exit"}));
}

// The first press starts on a and lifts over b, the second is cancelled while still over a. Both
// times the up goes to a, which makes two.
TEST_F(EventRoutingTest, LiftingElsewhereAndCancelledTouchesDoNotClick) {
    Recorded("a", {0, 0, 100, 100});
    Recorded("b", {200, 0, 100, 100});
    events_->pixelDragThreshold = 1000;
    Send(TouchPhase::Began, {50, 50});
    Send(TouchPhase::Moved, {250, 50});
    Send(TouchPhase::Ended, {250, 50});
    Send(TouchPhase::Began, {50, 50});
    Send(TouchPhase::Canceled, {50, 50});
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& s) { return s.ends_with("click"); }), 0);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "a:up"), 2);
}

// The tap hits the label, which covers x 10 to 60 and y 10 to 30, so the button is reached only by
// going up the parents.
TEST_F(EventRoutingTest, EventsBubbleToTheNearestParentWithAHandler) {
    Button& button = ImageBox("button", {0, 0, 200, 100}).gameObject().AddComponent<Button>();
    ImageBox("label", {10, 10, 50, 20}, &button.transform());  // a graphic on top without handlers
    int clicks = 0;
    button.onClick().Add([&clicks] { ++clicks; });
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

// Each setting is put back before the next is tried, so one cause at a time explains why the cover
// lets the pointer through. The half-screen filter stays on at the end, but (100, 100) passes it,
// so there only the inactive object can account for the hit on under.
TEST_F(EventRoutingTest, WhatMayTakeAPointer) {
    Recorded("under", {0, 0, 400, 200});
    Image& cover = ImageBox("cover", {0, 0, 400, 200});
    auto hit = [this](Vector2 at) {
        Graphic* g = ui_.Raycast(at);
        return g != nullptr ? g->name() : std::string("none");
    };
    EXPECT_EQ(hit({300, 100}), "cover");
    cover.SetRaycastTarget(false);
    EXPECT_EQ(hit({300, 100}), "under");
    cover.SetRaycastTarget(true);
    auto& group = cover.gameObject().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(hit({300, 100}), "under");
    group.SetBlocksRaycasts(true);
    cover.gameObject().AddComponent<LeftHalfOnly>();
    EXPECT_EQ(hit({100, 100}), "cover");
    EXPECT_EQ(hit({300, 100}), "under");
    cover.gameObject().SetActive(false);
    EXPECT_EQ(hit({100, 100}), "under");
    EXPECT_EQ(hit({500, 100}), "none");
}

TEST_F(EventRoutingTest, ButtonStatesInteractabilityAndRelease) {
    Image& image = ImageBox("button", {0, 0, 100, 100});
    Button& button = image.gameObject().AddComponent<Button>();
    std::vector<std::string> seen;
    button.onClick().Add([&seen] { seen.push_back("click"); });
    button.onPointerDown().Add([&seen] { seen.push_back("down"); });
    button.onPointerUp().Add([&seen] { seen.push_back("up"); });
    Send(TouchPhase::Began, {50, 50});
    EXPECT_EQ(image.stateTint(), button.colors.pressedColor);
    Send(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(image.stateTint(), button.colors.normalColor);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));

    seen.clear();
    Send(TouchPhase::Began, {50, 50});
    // Release sends the up itself and drops the press, so the later Ended adds neither a second up
    // nor a click.
    button.Release();  // a held button let go from code: no click when the finger lifts
    Send(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));

    seen.clear();
    button.SetInteractable(false);
    EXPECT_EQ(image.stateTint(), button.colors.disabledColor);
    Tap({50, 50});
    // The button's own flag goes back on, so that only the CanvasGroup can block the second tap.
    // The empty list checks both taps together.
    button.SetInteractable(true);
    image.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap({50, 50});
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventRoutingTest, TogglesInAGroupSliderAndScrollView) {
    ToggleGroup& group = canvas_->gameObject().AddComponent<ToggleGroup>();
    Toggle& first = ImageBox("first", {0, 0, 50, 50}).gameObject().AddComponent<Toggle>();
    Toggle& second = ImageBox("second", {60, 0, 50, 50}).gameObject().AddComponent<Toggle>();
    first.SetIsOn(true);
    first.SetGroup(&group);
    second.SetGroup(&group);
    Tap({80, 20});
    EXPECT_TRUE(second.isOn());
    EXPECT_FALSE(first.isOn());
    Tap({80, 20});  // the last one on stays on
    EXPECT_TRUE(second.isOn());
    group.SetAllowSwitchOff(true);
    Tap({80, 20});
    EXPECT_FALSE(group.AnyTogglesOn());

    Slider& slider = ImageBox("slider", {0, 100, 200, 20}).gameObject().AddComponent<Slider>();
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.onValueChanged().Add([&values](float v) { values.push_back(v); });
    // The slider spans x 0 to 200 for values up to 10, so the press at x 50 gives 50 / 200 * 10 =
    // 2.5 and the move to 130 gives 6.5; whole numbers make them 2 and 6. The lift changes nothing
    // and so reports no value.
    Send(TouchPhase::Began, {50, 110});
    Send(TouchPhase::Moved, {130, 110});
    Send(TouchPhase::Moved, {500, 110});  // beyond the end: clamped
    Send(TouchPhase::Ended, {500, 110});
    EXPECT_EQ(values, (std::vector<float>{2, 6, 10}));  // 2.5 rounds to even

    RectTransform& view = ImageBox("view", {250, 0, 100, 100}).rectTransform();
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Box("content", {0, 0, 300, 500}, &view.transform());
    // The content is 500 tall in a view of 100, which leaves 400 to scroll. Its anchored y is (1 -
    // position) * 400: 0 at the top, 300 at 0.25 and 400 at the bottom.
    scroll.SetContent(&content);
    scroll.horizontal = false;
    EXPECT_EQ(scroll.normalizedPosition(), Vector2(0, 1));  // the top
    scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 300);
    // Both values are out of range and are held to 1 and 0. The x moves too, to -(300 - 100) =
    // -200: turning horizontal off stops drags, not positions set from code.
    scroll.SetNormalizedPosition({3, -1});
    EXPECT_EQ(scroll.normalizedPosition(), Vector2(1, 0));
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 400);
    // Dragging moves the content with the finger, vertically only, and never past its top.
    Send(TouchPhase::Began, {300, 50});
    // The finger goes down 30, so y goes from 400 to 370. The next move is 650 below the press,
    // and 400 - 650 would be -250, so y stops at 0.
    Send(TouchPhase::Moved, {290, 20});
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 370);
    Send(TouchPhase::Moved, {300, -600});
    Send(TouchPhase::Ended, {300, -600});
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -200);
}

// Remembers the press camera of each press it takes.
class PressCamera : public Component, public IPointerDownHandler {
public:
    // A press without a camera is stored as a null entry, which keeps it apart from no press at
    // all, where the list stays empty.
    void OnPointerDown(PointerEventData& d) override { seen.push_back(d.pressEventCamera.get()); }
    std::vector<const Camera*> seen;
};

TEST_F(EventRoutingTest, ThePressCameraIsNoneOnScreenSpaceCanvasesAndTheWorldCameraElsewhere) {
    PressCamera& flat = ImageBox("flat", {0, 0, 100, 100}).gameObject().AddComponent<PressCamera>();
    Tap({50, 50});
    EXPECT_EQ(flat.seen, std::vector<const Camera*>{nullptr});

    GameObject& eye = GameObject::Create("camera");
    Camera& camera = eye.AddComponent<Camera>();
    canvas_->SetRenderMode(RenderMode::WorldSpace);
    canvas_->SetWorldCamera(&camera);
    EXPECT_EQ(canvas_->eventCamera(), &camera);
    // The world camera stays set through the change of mode, so the null below comes from the mode
    // and not from a lacking camera.
    canvas_->SetRenderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas_->eventCamera(), nullptr);  // screen pixels, whatever camera draws it
}

}  // namespace
}  // namespace engine
