// Sprites, fonts and sounds from the project's assets; missing ones are
// reported once by name and drawn or played as nothing.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The tests point a headless engine at the source tree's assets folder and load through Resources,
// with a small software render device standing in for a window. One checks known pixels, pivot and
// clip length of real assets and expects no errors. The other uses names that don't exist, steps
// some frames, and compares the whole error log and a drawn pixel.
testing::HeadlessEngine::Options ProjectAssets() {
    testing::HeadlessEngine::Options options;
    options.assetsPath = testing::SourceDir() / "assets";
    return options;
}

TEST(AssetLoadingTest, ProjectSpritesAndSoundsLoad) {
    testing::HeadlessEngine h(ProjectAssets());
    h.engine().render().SetDevice(RenderDevice::CreateSoftware(64, 64));
    h.engine().audio().Open({});
    h.Launch();
    const Ref<Sprite> square = Resources::Load<Sprite>("Sprites/Presentation/square");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->rect().size(), Vector2(16, 16));
    EXPECT_EQ(square->normalizedPivot(), Vector2(0.5f, 0.5f));
    // The corner is dark grey and the middle white, so a picture filled with one flat colour would
    // fail.
    EXPECT_EQ(square->texture()->GetPixel(0, 0), Color32(40, 40, 40, 255));
    EXPECT_EQ(square->texture()->GetPixel(8, 8), Color32(255, 255, 255, 255));
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Presentation/disc")->texture()->GetPixel(0, 0).a, 0);
    // Placed after the sprite checks, so those still run in a browser build.
    VORNAK_SKIP_IN_BROWSER_BUILD("SDL has no audio device under node");
    const Ref<AudioClip> click = Resources::Load<AudioClip>("Sounds/Presentation/click");
    ASSERT_TRUE(click);
    // The tolerance accepts about 0.058 to 0.062 seconds.
    EXPECT_NEAR(click->length(), 0.06f, 0.002f);
    EXPECT_TRUE(h.LoggedMessages(LogType::Error).empty());
}

TEST(AssetLoadingTest, MissingSpriteAndFontAreReportedOnceAndDrawNothing) {
    testing::HeadlessEngine h(ProjectAssets());
    RenderSystem& render = h.engine().render();
    render.SetDevice(RenderDevice::CreateSoftware(64, 64));
    h.Launch();
    // Three loads here and a fourth below, yet the log comparison allows a single message for this
    // name.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Resources::Load<Sprite>("Sprites/none"));
    GameObject& go = GameObject::Create("text");
    auto& text = go.AddComponent<TextMesh>();
    text.SetText("hello");
    text.SetFont("NoSuchFont");
    // The failed load gives a null sprite, so the renderer is enabled with nothing to draw.
    go.AddComponent<SpriteRenderer>().SetSprite(Resources::Load<Sprite>("Sprites/none").get());
    h.Step(3);
    // Comparing the full list fixes the count and the order: the picture is asked for before the
    // font, and three frames of drawing add no repeats.
    EXPECT_EQ(h.LoggedMessages(LogType::Error),
              (std::vector<std::string>{"Picture not found: Sprites/none", "Font not found: NoSuchFont"}));
    EXPECT_EQ(testing::PixelAt(*render.device()->ReadPixels(), 32, 32), Color32(0, 0, 0, 255));
    EXPECT_EQ(render.fonts().Get("../../etc/passwd", 12), nullptr);  // names never leave the font folders
}

}  // namespace
}  // namespace engine
