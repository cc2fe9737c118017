// The whole presentation drawn headless through SDL's software renderer and
// written as a PNG into the build folder (build/<preset>/screenshots/).

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationScene.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using testing::CountNear;
using testing::PixelAt;
using Scene = testing::PresentationScene;

TEST(SceneScreenshotTest, SpritesWorldTextAndCanvasInOneFrame) {
    testing::HeadlessEngine h;
    RenderSystem render(h.engine(), RenderDevice::CreateSoftware(320, 180), SortingLayers(Scene::Layers()));
    render.defaultView().orthographicSize = 2.5f;
    UiSystem ui(h.engine(), &render);
    h.Launch();
    Scene scene;
    scene.Build();
    h.Step();

    const std::filesystem::path folder = testing::BinaryDir() / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(render.SaveScreenshot(folder / "presentation-scene.png"));

    const SurfacePtr pixels = render.device()->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    // The backdrop (6 x 3 units = 216 x 108 pixels around the centre), though last in order, is on the back layer.
    EXPECT_EQ(PixelAt(*pixels, 160, 60), Scene::kBackdrop);
    EXPECT_EQ(PixelAt(*pixels, 40, 90), Color32(0, 0, 0, 255));  // outside it: the view's background
    // Red at (-2, 0) spans x 70..106, green at (-1.5, 0.3) x 88..124, y 83..119: green on top where they meet.
    EXPECT_EQ(PixelAt(*pixels, 75, 80), Scene::kRed);
    EXPECT_EQ(PixelAt(*pixels, 100, 100), Scene::kGreen);
    // World text around (1.5, 0.8): pixel (214, 119); white glyph pixels there.
    EXPECT_GT(CountNear(*pixels, {170, 105, 90, 30}, {255, 255, 255, 255}), 50);
    // The canvas: the panel at the bottom-left, the button at the bottom-right with its caption, the score at the top.
    EXPECT_EQ(PixelAt(*pixels, 15, 15), Scene::kPanel);
    EXPECT_EQ(PixelAt(*pixels, 225, 15), Scene::kButton);
    EXPECT_GT(CountNear(*pixels, {230, 10, 90, 36}, {255, 255, 255, 255}), 20);
    EXPECT_GT(CountNear(*pixels, {8, 144, 150, 30}, {255, 255, 255, 255}), 30);
}

}  // namespace
}  // namespace engine
