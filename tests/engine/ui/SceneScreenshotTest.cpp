// The whole presentation drawn headless through SDL's software renderer (the
// first frame written as a PNG into build/<preset>/screenshots/), also in
// the program's order and by one engine after another.

#include "engine/debuggui/DebugGui.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationScene.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using testing::CountNear;
using testing::PixelAt;
using Scene = testing::PresentationScene;

// The scene's sprites, world text and canvas, each where it belongs.
void ExpectPresentationScene(const SDL_Surface& pixels) {
    // The backdrop (6 x 3 units = 216 x 108 pixels around the centre), though last in order, is on the back layer.
    EXPECT_EQ(PixelAt(pixels, 160, 60), Scene::kBackdrop);
    EXPECT_EQ(PixelAt(pixels, 40, 90), Color32(0, 0, 0, 255));  // outside it: the view's background
    // Red at (-2, 0) spans x 70..106, green at (-1.5, 0.3) x 88..124, y 83..119: green on top where they meet.
    EXPECT_EQ(PixelAt(pixels, 75, 80), Scene::kRed);
    EXPECT_EQ(PixelAt(pixels, 100, 100), Scene::kGreen);
    // World text around (1.5, 0.8): pixel (214, 119); white glyph pixels there.
    EXPECT_GT(CountNear(pixels, {170, 105, 90, 30}, {255, 255, 255, 255}), 50);
    // The canvas: the panel at the bottom-left, the button at the bottom-right with its caption, the score at the top.
    EXPECT_EQ(PixelAt(pixels, 15, 15), Scene::kPanel);
    EXPECT_EQ(PixelAt(pixels, 225, 15), Scene::kButton);
    EXPECT_GT(CountNear(pixels, {230, 10, 90, 36}, {255, 255, 255, 255}), 20);
    EXPECT_GT(CountNear(pixels, {8, 144, 150, 30}, {255, 255, 255, 255}), 30);
}

void ShowScene(RenderSystem& render) {
    render.SetSortingLayers(SortingLayers(Scene::Layers()));
    render.defaultView().orthographicSize = Scene::kOrthographicSize;
}

// Draws a triangle of the debug GUI's at the top-left in each frame.
class GuiTriangle : public Component {
public:
    void OnGUI() override { DebugGui::DrawTriangle({2, 2}, {30, 2}, {2, 30}, Color::green); }
};

TEST(SceneScreenshotTest, SpritesWorldTextAndCanvasInOneFrame) {
    testing::HeadlessEngine h;
    RenderSystem& render = h.engine().render();
    render.SetDevice(RenderDevice::CreateSoftware(Scene::kWidth, Scene::kHeight));
    ShowScene(render);
    h.Launch();
    Scene scene;
    scene.Build();
    h.Step();

    const std::filesystem::path folder = testing::BinaryDir() / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(render.SaveScreenshot(folder / "presentation-scene.png"));

    const SurfacePtr pixels = render.device()->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    ExpectPresentationScene(*pixels);
}

// The program's order: the engine launches (its first scene registers its
// renderers and canvases), then the window's device arrives.
TEST(SceneScreenshotTest, ASceneBuiltAtLaunchIsDrawnOnceADeviceIsAttached) {
    testing::HeadlessEngine h;
    Scene scene;
    h.AddScene("Start", [&scene](engine::Scene) { scene.Build(); });
    h.Launch();
    h.Step();
    RenderSystem& render = h.engine().render();
    ASSERT_EQ(render.drawOrder().size(), 4u);  // three sprites and the world text, registered without a device
    ShowScene(render);
    render.SetDevice(RenderDevice::CreateSoftware(Scene::kWidth, Scene::kHeight));
    h.Step();
    const SurfacePtr pixels = render.device()->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    ExpectPresentationScene(*pixels);
}

// Each engine has presentation systems of its own: the second draws the
// world, the canvas and the debug GUI as the first did.
TEST(SceneScreenshotTest, TwoEnginesOneAfterTheOtherEachDraw) {
    for (const char* run : {"first engine", "second engine"}) {
        SCOPED_TRACE(run);
        testing::HeadlessEngine h;
        RenderSystem& render = h.engine().render();
        render.SetDevice(RenderDevice::CreateSoftware(Scene::kWidth, Scene::kHeight));
        ShowScene(render);
        Scene scene;
        h.AddScene("Start", [&scene](engine::Scene) {
            scene.Build();
            GameObject::Create("gui").AddComponent<GuiTriangle>();
        });
        h.Launch();
        h.Step(3);
        const SurfacePtr pixels = render.device()->ReadPixels();
        ASSERT_NE(pixels, nullptr);
        ExpectPresentationScene(*pixels);
        // The debug GUI's points are from the top-left; PixelAt counts from the bottom.
        EXPECT_EQ(PixelAt(*pixels, 6, Scene::kHeight - 6), Color32(0, 255, 0, 255));
        EXPECT_TRUE(h.LoggedMessages(LogType::Error).empty());
    }
}

}  // namespace
}  // namespace engine
