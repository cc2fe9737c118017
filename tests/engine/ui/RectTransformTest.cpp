// Rectangles placed by anchors and pivots, the canvas and its scaler, and
// the point conversions.

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class RectTransformTest : public testing::UiFixture {};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangle) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect world;  // in screen pixels: the canvas is 400 x 200 at scale 1
    };
    const Case cases[] = {
        // A point anchor at the centre, centred pivot.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        // Bottom-left anchor, pivot at the rectangle's top-right.
        {{0, 0}, {0, 0}, {1, 1}, {120, 60}, {100, 50}, {20, 10, 100, 50}},
        // Top-right anchor, offset inwards.
        {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-60, -30}, {40, 20}, {320, 160, 40, 20}},
        // Stretched over the whole parent, inset by 10 on every side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 380, 180}},
        // Stretched horizontally across the top quarter; the pivot moves the stretched span.
        {{0, 0.75f}, {1, 1}, {0, 1}, {5, 0}, {0, 0}, {5, 150, 400, 50}},
        // Stretch with the pivot on the left: the size delta grows the rectangle to the right only.
        {{0.25f, 0}, {0.75f, 0}, {0, 0.5f}, {0, 100}, {20, 40}, {100, 80, 220, 40}},
    };
    RectTransform& rt = Box("box", {0, 0, 1, 1});
    for (const Case& c : cases) {
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        const auto corners = rt.GetWorldCorners();
        const Rect world = Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
        EXPECT_EQ(world, c.world) << c.world.x << "," << c.world.y << " " << c.world.width << "x" << c.world.height;
        EXPECT_EQ(rt.rect().size(), c.world.size());
    }
}

TEST_F(RectTransformTest, OffsetsSizeAndCopyKeepTheOtherValues) {
    RectTransform& rt = Box("box", {0, 0, 1, 1});
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.rect().size(), Vector2(360, 140));
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt.rect().width, 100);
    EXPECT_FLOAT_EQ(rt.rect().height, 140);

    RectTransform& copy = Box("copy", {0, 0, 5, 5});
    rt.SetLocalRotationZ(30);
    copy.CopyLayoutFrom(rt);
    EXPECT_EQ(copy.rect(), rt.rect());
    EXPECT_EQ(copy.anchoredPosition(), rt.anchoredPosition());
    EXPECT_FLOAT_EQ(copy.localRotationZ(), 30);
    EXPECT_EQ(copy.transform().position(), rt.transform().position());
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsChanges) {
    RectTransform& parent = Box("parent", {100, 50, 200, 100});
    RectTransform& child = Box("child", {0, 0, 1, 1}, &parent.transform());
    child.SetAnchorMin({1, 1});
    child.SetAnchorMax({1, 1});
    child.SetPivot({1, 1});
    child.SetSizeDelta({20, 10});
    EXPECT_EQ(child.GetWorldCorners()[2], Vector3(300, 150, 0));
    parent.SetSizeDelta({100, 100});
    EXPECT_EQ(child.GetWorldCorners()[2], Vector3(200, 150, 0));
}

TEST_F(RectTransformTest, APositionSetThroughTheTransformMovesTheAnchoredPosition) {
    RectTransform& parent = Box("parent", {100, 50, 200, 100});
    RectTransform& child = Box("child", {0, 0, 10, 10}, &parent.transform());
    child.SetAnchorMin({0.5f, 0.5f});
    child.SetAnchorMax({0.5f, 0.5f});
    child.SetPivot({0.5f, 0.5f});
    child.SetPosition({250, 120, 0});
    EXPECT_EQ(child.anchoredPosition(), Vector2(50, 20));
    // A later layout keeps it there, and it still follows its parent.
    ui_.Layout();
    EXPECT_EQ(child.position(), Vector3(250, 120, 0));
    parent.SetAnchoredPosition({0, 0});
    EXPECT_EQ(child.position(), Vector3(150, 70, 0));
    child.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(child.anchoredPosition(), Vector2(-100, -50));
}

TEST_F(RectTransformTest, ReparentedRectangleTakesItsPlaceInTheNewParent) {
    RectTransform& left = Box("left", {0, 0, 100, 100});
    RectTransform& right = Box("right", {200, 0, 200, 200});
    RectTransform& child = Box("child", {0, 0, 1, 1}, &left);
    child.SetAnchorMin({0.5f, 0.5f});
    child.SetAnchorMax({0.5f, 0.5f});
    child.SetPivot({0.5f, 0.5f});
    child.SetSizeDelta({10, 10});
    EXPECT_EQ(child.position(), Vector3(50, 50, 0));
    child.SetParent(&right, false);
    EXPECT_EQ(child.position(), Vector3(300, 100, 0));
}

TEST_F(RectTransformTest, UiComponentsNeedARectTransform) {
    GameObject& plain = GameObject::Create("plain", &canvas_->transform());
    Image& image = plain.AddComponent<Image>();
    EXPECT_THROW(image.rectTransform(), base::InvalidOperationException);
}

TEST_F(RectTransformTest, ScalerFollowsTheScreenAgainstItsReference) {
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {{1600, 1200}, 0.0f, 2.0f},                                  // width doubled
        {{1600, 1200}, 1.0f, 2.0f},      {{1600, 600}, 0.0f, 2.0f},  // width only
        {{1600, 600}, 1.0f, 1.0f},                                   // height only
        {{1600, 300}, 0.5f, 1.0f},  // doubled width and halved height cancel in log space
        {{400, 600}, 0.5f, 0.70710677f},
    };
    auto& scaler = canvas_->gameObject().AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({800, 600});
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_FLOAT_EQ(scaler.FactorFor(c.screen), c.factor) << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
    // The canvas takes the factor: its rectangle is the screen in reference units.
    scaler.SetMatchWidthOrHeight(0.0f);
    ui_.SetScreenSize({1600, 1200});
    ui_.Layout();
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 2.0f);
    EXPECT_EQ(canvas_->rectTransform().rect().size(), Vector2(800, 600));
    RectTransform& box = Box("box", {100, 100, 50, 50});
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {250, 250}, *canvas_, ui_.screenSize(), local));
    EXPECT_EQ(local, Vector2(25, 25));  // screen 250 is canvas 125, 25 into the box
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {201, 201}, *canvas_, ui_.screenSize()));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {199, 201}, *canvas_, ui_.screenSize()));
}

TEST_F(RectTransformTest, TurnedRectangleConvertsPointsInItsOwnFrame) {
    RectTransform& box = Box("box", {0, 0, 1, 1});
    box.SetAnchorMin({0.5f, 0.5f});
    box.SetAnchorMax({0.5f, 0.5f});
    box.SetPivot({0.5f, 0.5f});
    box.SetSizeDelta({100, 20});
    box.SetLocalRotationZ(90);  // now 20 wide and 100 tall on screen
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {200, 145}, *canvas_, ui_.screenSize()));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {245, 100}, *canvas_, ui_.screenSize()));
}

}  // namespace
}  // namespace engine
