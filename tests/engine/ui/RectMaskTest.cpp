// Rectangle masks: the graphics below a mask draw and take pointers only
// inside it, drawn headless through SDL's software renderer (the frame is
// written to build/<preset>/screenshots/ for a reviewer).

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using testing::PixelAt;

// The colours are opaque and checked for exact equality; black is what a pixel shows where nothing
// was drawn.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{220, 40, 40, 255};
constexpr Color32 kGreen{40, 200, 60, 255};
constexpr Color32 kBlue{40, 60, 220, 255};
constexpr Color32 kYellow{240, 200, 40, 255};

class RectMaskTest : public ::testing::Test {
protected:
    // h is declared before render and ui because members are initialised in that order and both
    // references come from its engine. The software device, 200 by 100 pixels, is in place before
    // Launch, and the canvas is made after it.
    RectMaskTest() : render(h.engine().render()), ui(h.engine().ui()) {
        render.SetDevice(RenderDevice::CreateSoftware(200, 100));
        h.Launch();
        canvas = &GameObject::Create<RectTransform>("Canvas").AddComponent<Canvas>();
    }

    RectTransform& Box(const char* name, Rect at, Transform& parent) { return testing::BoxIn(name, at, parent); }
    Image& ImageBox(const char* name, Rect at, Transform& parent, Color32 color) {
        Image& image = Box(name, at, parent).gameObject().AddComponent<Image>();
        image.SetColor(Color(color));
        return image;
    }

    // Runs one engine step, then reads the pixels back; callers assert that the result is not null
    // before they use it. The screenshot check is an EXPECT since googletest's ASSERT macros need
    // a function that returns void.
    SurfacePtr Frame(const char* screenshot = nullptr) {
        h.Step();
        if (screenshot != nullptr) {
            const std::filesystem::path folder = testing::BinaryDir() / "screenshots";
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(render.SaveScreenshot(folder / screenshot));
        }
        return render.device()->ReadPixels();
    }

    testing::HeadlessEngine h;
    RenderSystem& render;
    UiSystem& ui;
    Canvas* canvas = nullptr;
};

TEST_F(RectMaskTest, ChildrenDrawOnlyInsideTheMasksAboveThem) {
    // A masked viewport at x 20..100, y 20..80, its child wider and taller than it,
    // a grandchild behind a second mask that overlaps the first only in x 60..100.
    Transform& root = canvas->transform();
    Image& viewport = ImageBox("viewport", {20, 20, 80, 60}, root, kYellow);
    viewport.gameObject().AddComponent<RectMask2D>();
    // In canvas pixels this is x 10 to 150 and y 10 to 50, past the viewport on the left, right
    // and bottom.
    ImageBox("content", {-10, -10, 140, 40}, viewport.transform(), kRed);
    RectTransform& inner = Box("inner", {40, 30, 100, 60}, viewport.transform());
    inner.gameObject().AddComponent<RectMask2D>();
    // inner starts at (60, 50) on the canvas, so this strip covers x 30 to 230 and y 50 to 70, of
    // which the two masks together leave only x 60 to 100.
    ImageBox("deep", {-30, 0, 200, 20}, inner, kGreen);
    Image& free = ImageBox("unmasked", {0, 55, 120, 5}, viewport.transform(), kBlue);
    free.SetMaskable(false);

    const SurfacePtr pixels = Frame("rect-mask.png");
    ASSERT_NE(pixels, nullptr);
    struct Case {
        int x, y;
        Color32 expected;
        const char* what;
    };
    const Case cases[] = {
        {50, 15, kBlack, "the content below the viewport is cut"},
        {50, 25, kRed, "the content inside the viewport"},
        {21, 21, kRed, "the viewport's first pixel"},
        {19, 25, kBlack, "the content left of the viewport is cut"},
        {99, 25, kRed, "the viewport's last pixel column"},
        {100, 25, kBlack, "the content right of the viewport is cut"},
        {30, 72, kYellow, "the viewport itself (its own mask does not clip it)"},
        {50, 55, kYellow, "the deep child outside the inner mask is cut"},
        {70, 55, kGreen, "the deep child where both masks overlap"},
        {110, 55, kBlack, "the deep child inside the inner mask but outside the outer one is cut"},
        {130, 77, kBlue, "a graphic that is not maskable draws outside"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelAt(*pixels, c.x, c.y), c.expected) << c.what;
    }
}

// The content covers x 20 to 180 but the mask ends at 100, so (150, 50) is on the drawn graphic
// and outside the mask, and the hit goes to below. SetMaskable(false) lifts the clipping of pixels
// only, not of pointers.
TEST_F(RectMaskTest, APointerOutsideTheMaskPassesThroughTheClippedGraphic) {
    Transform& root = canvas->transform();
    Image& below = ImageBox("below", {0, 0, 200, 100}, root, kBlue);
    RectTransform& viewport = Box("viewport", {20, 20, 80, 60}, root);
    RectMask2D& mask = viewport.gameObject().AddComponent<RectMask2D>();
    Image& content = ImageBox("content", {0, 0, 160, 60}, viewport, kRed);
    content.SetMaskable(false);  // drawn outside, and still no pointers there
    // No frame has been stepped since the boxes were made, so they are laid out here before the
    // raycasts.
    ui.Layout();

    EXPECT_EQ(ui.Raycast({50, 50}), &content);
    EXPECT_EQ(ui.Raycast({150, 50}), &below);
    mask.SetEnabled(false);
    EXPECT_EQ(ui.Raycast({150, 50}), &content) << "a disabled mask clips nothing";
    // The mask is back on before the frame, so the red pixel shows the effect of SetMaskable and
    // not of a disabled mask.
    mask.SetEnabled(true);
    const SurfacePtr pixels = Frame();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(PixelAt(*pixels, 150, 50), kRed);
}

// left covers x 0 to 50 and right 100 to 150, so they share nothing, and an empty overlap has to
// clip everything rather than count as no clip. The content covers x -50 to 150, so the probes at
// 10, 75 and 125 lie on it and 190 lies beyond it.
TEST_F(RectMaskTest, MasksThatDoNotOverlapHideTheGraphic) {
    Transform& root = canvas->transform();
    RectTransform& left = Box("left", {0, 0, 50, 100}, root);
    left.gameObject().AddComponent<RectMask2D>();
    RectTransform& right = Box("right", {100, 0, 50, 100}, left);
    right.gameObject().AddComponent<RectMask2D>();
    ImageBox("content", {-150, 0, 200, 100}, right, kRed);

    const SurfacePtr pixels = Frame();
    ASSERT_NE(pixels, nullptr);
    for (const int x : {10, 75, 125, 190}) EXPECT_EQ(PixelAt(*pixels, x, 50), kBlack) << "x " << x;
}

}  // namespace
}  // namespace engine
