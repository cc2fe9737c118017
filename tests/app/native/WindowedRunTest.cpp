// The desktop program's order on a private Xvfb: the engine launches (its
// first scene registers its renderers and canvases with the engine's
// presentation systems), then the window run opens the window and draws.

#include "app/WindowedRun.h"
#include "engine/demo/PresentationScene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationScene.h"
#include "tests/support/native/XvfbDisplay.h"

#include <gtest/gtest.h>

namespace {

using engine::testing::Near;
using engine::testing::PixelAt;
using Scene = engine::demo::PresentationScene;

TEST(WindowedRunTest, ASceneBuiltAtLaunchIsDrawnInTheWindowOpenedAfter) {
    // The program's window is 1280 x 720: the screen holds all of it.
    engine::testing::XvfbDisplay display("1280x720x24");
    ASSERT_TRUE(display.ready()) << display.error();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // SDL's software renderer: the GL driver under Xvfb keeps allocations in
    // a library it unloads, where the leak checker cannot tell them apart.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::testing::HeadlessEngine h;
    engine::RenderSystem& render = h.engine().render();
    render.SetSortingLayers(engine::SortingLayers(Scene::Layers()));
    render.defaultView().orthographicSize = Scene::kOrthographicSize;
    Scene scene;
    h.AddScene("Start", [&scene](engine::Scene) { scene.Build(); });
    h.Launch();
    // What the window shows, read after the world and the canvases are drawn.
    engine::SurfacePtr shown;
    render.overlays().Add([&shown](engine::RenderDevice& device) { shown = device.ReadPixels(); });

    ASSERT_TRUE(vornak::app::RunWindowed(h.engine(), 3));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 1280);
    // 144 pixels per unit, the origin at (640, 360): the backdrop spans x 208..1072, y 144..576.
    EXPECT_TRUE(Near(PixelAt(*shown, 640, 200), Scene::kBackdrop)) << PixelAt(*shown, 640, 200);
    EXPECT_TRUE(Near(PixelAt(*shown, 100, 400), {0, 0, 0, 255})) << PixelAt(*shown, 100, 400);
    // Red at (-2, 0) spans x 280..424, y 288..432; green at (-1.5, 0.3) x 352..496, y 331..475, on top.
    EXPECT_TRUE(Near(PixelAt(*shown, 300, 300), Scene::kRed)) << PixelAt(*shown, 300, 300);
    EXPECT_TRUE(Near(PixelAt(*shown, 400, 400), Scene::kGreen)) << PixelAt(*shown, 400, 400);
    // The canvas, four times its 320 x 180 size at 720 rows: the panel at the bottom-left
    // (x 40..280, y 40..160), the button at the bottom-right (x 880..1240, y 40..184).
    EXPECT_TRUE(Near(PixelAt(*shown, 60, 60), Scene::kPanel)) << PixelAt(*shown, 60, 60);
    EXPECT_TRUE(Near(PixelAt(*shown, 1220, 60), Scene::kButton)) << PixelAt(*shown, 1220, 60);
    // The window is gone: the render system draws nothing again.
    EXPECT_EQ(render.device(), nullptr);
}

}  // namespace
