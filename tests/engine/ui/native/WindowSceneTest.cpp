// The presentation scene in a real window on an X display (a private Xvfb),
// read back from the window's renderer into build/<preset>/screenshots/.

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowAttachment.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationScene.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

using Scene = testing::PresentationScene;

// Runs the path from a real window to the scene's button and back: the scene is drawn through the
// window's device, and a mouse event from SDL's queue has to arrive as a click.
TEST(WindowSceneTest, SceneOpensInAWindowAndAClickReachesItsButton) {
    testing::XvfbDisplay display;
    ASSERT_TRUE(display.ready()) << display.error();
    // SDL chooses its video driver when video starts, so the hint has to be set before the window
    // is created.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    testing::HeadlessEngine h;
    Window window({"Vornak", 320, 180, false, true, false});
    EXPECT_TRUE(window.landscape());
    {
        // Lives in an inner block together with the scene, so both are gone before the window and
        // the engine are destroyed.
        const WindowAttachment shown(window, h.engine().render());
        RenderSystem& render = h.engine().render();
        render.SetSortingLayers(SortingLayers(Scene::Layers()));
        render.defaultView().orthographicSize = 2.5f;
        h.engine().input().SetSource(std::make_unique<SdlInputSource>(&window.sdl()));
        h.Launch();
        Scene scene;
        scene.Build();
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        int clicks = 0;
        scene.button->onClick().Add([&clicks] { ++clicks; });
        // The frames have to run before the screenshot, since the pixels read back are those
        // already drawn.
        h.Step(2);

        const std::filesystem::path folder = testing::BinaryDir() / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(render.SaveScreenshot(folder / "presentation-window.png"));
        const SurfacePtr pixels = render.device()->ReadPixels();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->w, 320);
        EXPECT_EQ(testing::PixelAt(*pixels, 160, 60), Scene::kBackdrop);
        EXPECT_EQ(testing::PixelAt(*pixels, 100, 100), Scene::kGreen);
        EXPECT_EQ(testing::PixelAt(*pixels, 15, 15), Scene::kPanel);

        // A click through the window's own event queue: SDL's y runs down.
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            // Names the window the event belongs to, as a pushed event carries only what is filled
            // in here.
            e.button.windowID = SDL_GetWindowID(&window.sdl());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 270;
            // 25 pixels above the bottom edge is y = 155 counted from the top.
            e.button.y = 180 - 25;
            SDL_PushEvent(&e);
            // One step per event puts press and release in separate frames, in that order.
            h.Step();
        }
        // Exactly one: press and release together make a single click.
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
}  // namespace engine
