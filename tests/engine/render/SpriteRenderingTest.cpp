// Sprites drawn through the real SDL software renderer, checked pixel by pixel.

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Near;
using testing::PixelAt;
using testing::SolidTexture;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// 200 x 100 pixels, 20 pixels per world unit, the origin at pixel (100, 50).
class SpriteRenderingTest : public ::testing::Test {
protected:
    SpriteRenderingTest() : render_(h_.engine().render()) {
        render_.SetDevice(RenderDevice::CreateSoftware(200, 100));
        render_.SetSortingLayers(SortingLayers({"Back", "Default", "Front"}));
        render_.defaultView().orthographicSize = 2.5f;
        h_.Launch();
    }

    // A square sprite of `pixels` pixels at 10 pixels per unit (2 screen pixels per texel).
    SpriteRenderer& AddSprite(const char* name, Texture2D& texture, Vector3 position, Vector2 pivot = {0.5f, 0.5f}) {
        sprites_.push_back(
            Sprite::Create(texture, Rect(0, 0, float(texture.width()), float(texture.height())), pivot, 10.0f));
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        SpriteRenderer& r = go.AddComponent<SpriteRenderer>();
        r.SetSprite(sprites_.back().get());
        return r;
    }

    Color32 Pixel(int x, int y) {
        const SurfacePtr pixels = render_.device()->ReadPixels();
        return PixelAt(*pixels, x, y);
    }

    testing::HeadlessEngine h_;
    RenderSystem& render_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

TEST_F(SpriteRenderingTest, LayersThenOrdersDecideWhichSpriteIsOnTop) {
    auto red = SolidTexture(10, 10, kRed);
    auto green = SolidTexture(10, 10, kGreen);
    auto blue = SolidTexture(10, 10, kBlue);
    // Added front-most first, so that the result cannot come from the order of adding.
    SpriteRenderer& front = AddSprite("front", *blue, {0.5f, 0, 0});
    front.SetSortingLayerName("Front");
    front.SetSortingOrder(-100);
    SpriteRenderer& high = AddSprite("high", *green, {-0.5f, 0, 0});
    high.SetSortingOrder(10);
    AddSprite("low", *red, {0, 0, 0});  // Default layer, order 0
    h_.Step();
    // Sprites span 20 x 20 pixels; they overlap around the centre.
    EXPECT_EQ(Pixel(85, 50), kGreen);  // only green and red there: green's order is higher
    EXPECT_EQ(Pixel(105, 50), kBlue);  // all three: the Front layer wins despite its order
    EXPECT_EQ(Pixel(117, 50), kBlue);
    EXPECT_EQ(Pixel(50, 50), kBlack);  // background
    EXPECT_EQ(render_.drawOrder().size(), 3u);
    EXPECT_EQ(render_.drawOrder().back(), &front);
}

TEST_F(SpriteRenderingTest, SortKeysInTheirOrder) {
    struct Case {
        const char* layer;
        int order;
        float z;
    };
    // Expected back to front.
    const std::vector<Case> expected{
        {"Back", 40000, 0},                     // clamped to 32767, still behind every other layer
        {"Unknown", -5, 0},                     // an unknown layer draws in Default
        {"Default", 0, 3},                      // farther z first
        {"Default", 0, 1},  {"Default", 0, 1},  // a tie keeps the order of enabling
        {"Default", 7, 9},  {"Front", -40000, 0},
    };
    auto texture = SolidTexture(2, 2, kRed);
    std::vector<Renderer*> made;
    for (std::size_t i = expected.size(); i-- > 0;) {
        SpriteRenderer& r = AddSprite("s", *texture, {0, 0, expected[i].z});
        r.SetSortingLayerName(expected[i].layer);
        r.SetSortingOrder(expected[i].order);
        made.insert(made.begin(), &r);
    }
    // The two ties were enabled in reverse; put the earlier-enabled one first.
    std::swap(made[3], made[4]);
    render_.Sort();
    EXPECT_EQ(render_.drawOrder(), made);
    EXPECT_EQ(made.front()->sortingOrder(), SortingLayers::kMaxOrder);
    EXPECT_EQ(made.back()->sortingOrder(), SortingLayers::kMinOrder);
}

TEST_F(SpriteRenderingTest, SortingGroupKeepsItsRenderersTogether) {
    auto texture = SolidTexture(2, 2, kRed);
    GameObject& creature = GameObject::Create("creature");
    creature.AddComponent<SortingGroup>().SetSortingOrder(10);
    SpriteRenderer& body = AddSprite("body", *texture, {0, 0, 0});
    SpriteRenderer& eyes = AddSprite("eyes", *texture, {0, 0, 0});
    body.transform().SetParent(&creature.transform());
    eyes.transform().SetParent(&creature.transform());
    eyes.SetSortingOrder(100);  // within the group only
    body.SetSortingOrder(-100);
    SpriteRenderer& above = AddSprite("above", *texture, {0, 0, 0});
    above.SetSortingOrder(50);
    SpriteRenderer& below = AddSprite("below", *texture, {0, 0, 0});
    below.SetSortingOrder(5);
    render_.Sort();
    EXPECT_EQ(render_.drawOrder(), (std::vector<Renderer*>{&below, &body, &eyes, &above}));
}

TEST_F(SpriteRenderingTest, PivotFlipTintAndRotation) {
    // Left half red, right half blue.
    auto halves = SolidTexture(10, 10, kRed);
    for (int y = 0; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) halves->SetPixel(x, y, kBlue);
    }
    SpriteRenderer& corner = AddSprite("corner", *halves, {0, 0, 0}, {0.0f, 0.0f});
    h_.Step();
    // Pivot at the bottom-left: the sprite covers x 100..120, y 50..70.
    EXPECT_EQ(Pixel(102, 52), kRed);
    EXPECT_EQ(Pixel(118, 68), kBlue);
    EXPECT_EQ(Pixel(98, 48), kBlack);

    corner.SetFlipX(true);
    h_.Step();
    // Flipped about its pivot's vertical line: it now covers x 80..100, mirrored.
    EXPECT_EQ(Pixel(82, 52), kBlue);
    EXPECT_EQ(Pixel(98, 52), kRed);

    corner.SetFlipX(false);
    corner.SetColor(Color(0.0f, 1.0f, 1.0f, 0.5f));
    h_.Step();
    // Red times cyan is black, blended at half over black; blue keeps its blue at half.
    EXPECT_TRUE(Near(Pixel(102, 52), kBlack)) << Pixel(102, 52);
    EXPECT_TRUE(Near(Pixel(118, 52), Color32{0, 0, 128, 255})) << Pixel(118, 52);

    corner.SetColor(Color::white);
    corner.transform().SetRotationZ(90.0f);
    h_.Step();
    // A quarter turn anticlockwise about the pivot: x 80..100, y 50..70, the red half at the bottom.
    EXPECT_EQ(Pixel(90, 52), kRed);
    EXPECT_EQ(Pixel(90, 68), kBlue);
    EXPECT_EQ(Pixel(110, 60), kBlack);
}

TEST_F(SpriteRenderingTest, TheMainCameraDecidesWhatIsSeen) {
    auto red = SolidTexture(10, 10, kRed);
    AddSprite("s", *red, {3, 1, 0});
    GameObject& eye = GameObject::Create("camera");
    eye.SetTag(std::string(Camera::kMainCameraTag));
    eye.transform().SetPosition({3, 1, -10});
    auto& camera = eye.AddComponent<Camera>();
    camera.SetOrthographicSize(1.25f);  // 40 pixels per unit on the 100 pixel high target
    camera.SetBackgroundColor(Color::blue);
    h_.Step();
    EXPECT_EQ(camera.pixelWidth(), 200);
    EXPECT_EQ(Pixel(100, 50), kRed);  // the sprite is where the camera looks
    EXPECT_EQ(Pixel(81, 50), kRed);   // 1 unit wide: 40 pixels
    EXPECT_EQ(Pixel(78, 50), kBlue);
}

TEST_F(SpriteRenderingTest, RenderScaleKeepsThePictureInPlace) {
    auto red = SolidTexture(10, 10, kRed);
    AddSprite("s", *red, {0, 0, 0});
    render_.SetRenderScale(0.5f);
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kRed);
    EXPECT_EQ(Pixel(92, 42), kRed);
    EXPECT_EQ(Pixel(80 - 4, 50), kBlack);
    render_.SetRenderScale(0.0f);
    EXPECT_FLOAT_EQ(render_.renderScale(), 0.1f);
}

TEST_F(SpriteRenderingTest, MaskShowsOnlyInsideOrOutside) {
    auto red = SolidTexture(20, 10, kRed);  // 40 x 20 pixels around the centre
    auto maskPicture = SolidTexture(10, 10, Color32{255, 255, 255, 0});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) maskPicture->SetPixel(x, y, Color32{255, 255, 255, 255});
    }
    // The mask's opaque half covers x 90..100 (its sprite spans 90..110).
    sprites_.push_back(Sprite::Create(*maskPicture, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 10.0f));
    GameObject& maskObject = GameObject::Create("mask");
    maskObject.AddComponent<SpriteMask>().SetSprite(sprites_.back().get());
    SpriteRenderer& inside = AddSprite("inside", *red, {0, 0, 0});
    inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    h_.Step();
    EXPECT_EQ(Pixel(95, 50), kRed);
    EXPECT_EQ(Pixel(105, 50), kBlack);  // transparent part of the mask
    EXPECT_EQ(Pixel(85, 50), kBlack);   // outside the mask sprite

    inside.SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    h_.Step();
    EXPECT_EQ(Pixel(95, 50), kBlack);
    EXPECT_EQ(Pixel(105, 50), kRed);
    EXPECT_EQ(Pixel(85, 50), kRed);
}

TEST_F(SpriteRenderingTest, AMaskWithACustomRangeActsOnlyOnTheOrdersInIt) {
    auto red = SolidTexture(10, 10, kRed);
    auto solid = SolidTexture(10, 10, Color32{255, 255, 255, 255});
    sprites_.push_back(Sprite::Create(*solid, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 10.0f));
    SpriteMask& mask = GameObject::Create("mask").AddComponent<SpriteMask>();
    mask.SetSprite(sprites_.back().get());
    mask.SetIsCustomRangeActive(true);
    mask.SetFrontSortingLayerName("Default");
    mask.SetBackSortingLayerName("Default");
    mask.SetFrontSortingOrder(10);
    mask.SetBackSortingOrder(0);
    SpriteRenderer& hidden = AddSprite("hidden", *red, {0, 0, 0});
    hidden.SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    struct Case {
        const char* layer;
        int order;
        bool masked;
    };
    const Case cases[] = {{"Default", 0, false},  {"Default", 1, true}, {"Default", 10, true},
                          {"Default", 11, false}, {"Back", 5, false},   {"Front", 5, false}};
    for (const Case& c : cases) {
        hidden.SetSortingLayerName(c.layer);
        hidden.SetSortingOrder(c.order);
        h_.Step();
        EXPECT_EQ(Pixel(100, 50), c.masked ? kBlack : kRed) << c.layer << " " << c.order;
    }
    mask.SetFrontSortingLayerName("Front");  // the range now reaches into the front layer
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kBlack);
    mask.SetIsCustomRangeActive(false);
    hidden.SetSortingLayerName("Back");
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kBlack);
}

TEST_F(SpriteRenderingTest, AMaskRangeKeepsItsBackBelowItsFront) {
    SpriteMask& mask = GameObject::Create("mask").AddComponent<SpriteMask>();
    mask.SetFrontSortingOrder(10);
    mask.SetBackSortingOrder(0);
    struct Case {
        bool front;  // else the back
        int order;
        int frontAfter;
        int backAfter;
    };
    const Case cases[] = {
        {false, 10, 10, 9},  // at the front: one short of it
        {false, 30, 10, 9}, {true, 5, 10, 9}, {true, 40, 40, 9}, {false, 20, 40, 20}, {true, 3, 21, 20},
    };
    for (const Case& c : cases) {
        if (c.front) {
            mask.SetFrontSortingOrder(c.order);
        } else {
            mask.SetBackSortingOrder(c.order);
        }
        EXPECT_EQ(mask.frontSortingOrder(), c.frontAfter) << c.order;
        EXPECT_EQ(mask.backSortingOrder(), c.backAfter) << c.order;
    }
    // On two layers nothing is clamped.
    mask.SetBackSortingLayerName("Back");
    mask.SetBackSortingOrder(100);
    EXPECT_EQ(mask.backSortingOrder(), 100);
}

TEST_F(SpriteRenderingTest, MaterialColourMultipliesTheTint) {
    // Drawn whole and pixel by pixel (a mask interaction with no mask about).
    for (const SpriteMaskInteraction interaction :
         {SpriteMaskInteraction::None, SpriteMaskInteraction::VisibleOutsideMask}) {
        SCOPED_TRACE(static_cast<int>(interaction));
        auto white = SolidTexture(10, 10, Color32{255, 255, 255, 255});
        const auto cyan = std::make_shared<Material>("Sprites/Default");
        cyan->SetColor(Color(0.0f, 1.0f, 1.0f));
        SpriteRenderer& left = AddSprite("left", *white, {-2, 0, 0});
        SpriteRenderer& right = AddSprite("right", *white, {2, 0, 0});
        for (SpriteRenderer* r : {&left, &right}) {
            r->SetSharedMaterial(cyan);
            r->SetColor(Color(1.0f, 1.0f, 0.0f));  // yellow times cyan is green
            r->SetMaskInteraction(interaction);
        }
        h_.Step();
        EXPECT_EQ(Pixel(60, 50), kGreen);
        EXPECT_EQ(Pixel(140, 50), kGreen);

        right.material()->SetColor(Color(1.0f, 0.0f, 1.0f));  // its own copy: yellow times magenta is red
        cyan->SetColor(Color(1.0f, 0.0f, 0.0f, 0.5f));        // the shared one: red at half
        h_.Step();
        EXPECT_TRUE(Near(Pixel(60, 50), Color32{128, 0, 0, 255})) << Pixel(60, 50);
        EXPECT_EQ(Pixel(140, 50), kRed);
        for (SpriteRenderer* r : {&left, &right}) Object::DestroyImmediate(&r->gameObject());
    }
}

// Counts the visibility hooks of its object.
class VisibilityProbe : public Component {
public:
    int became = 0;
    int left = 0;
    void OnBecameVisible() override { ++became; }
    void OnBecameInvisible() override { ++left; }
};

TEST_F(SpriteRenderingTest, VisibilityHooksWhenASpriteComesOnAndGoesOffScreen) {
    auto red = SolidTexture(10, 10, kRed);
    SpriteRenderer& r = AddSprite("s", *red, {0, 0, 0});
    auto& probe = r.gameObject().AddComponent<VisibilityProbe>();
    h_.Step(3);
    EXPECT_EQ(probe.became, 1);
    r.transform().SetPosition({50, 0, 0});
    h_.Step(2);
    EXPECT_EQ(probe.left, 1);
    r.transform().SetPosition({0, 0, 0});
    h_.Step();
    EXPECT_EQ(probe.became, 2);
}

TEST_F(SpriteRenderingTest, DebugLinesLastTheirDuration) {
    // Horizontal lines through the centre row and 1 unit (20 pixels) above it.
    render_.DrawLine({-2, 0, 0}, {2, 0, 0}, Color::green);       // one frame
    render_.DrawLine({-2, 1, 0}, {2, 1, 0}, Color::red, 0.05f);  // a few frames at 1/60 s
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kGreen);
    EXPECT_EQ(Pixel(100, 70), kRed);
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kBlack);
    EXPECT_EQ(Pixel(100, 70), kRed);
    h_.Step(3);
    EXPECT_EQ(Pixel(100, 70), kBlack);
}

TEST_F(SpriteRenderingTest, DisabledAndSpritelessRenderersDrawNothing) {
    auto red = SolidTexture(10, 10, kRed);
    SpriteRenderer& r = AddSprite("s", *red, {0, 0, 0});
    h_.Step();
    EXPECT_TRUE(r.isVisible());
    r.SetEnabled(false);
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kBlack);
    EXPECT_FALSE(r.isVisible());
    r.SetEnabled(true);
    r.SetSprite(nullptr);
    h_.Step();
    EXPECT_EQ(Pixel(100, 50), kBlack);
    // Off screen: not visible.
    r.SetSprite(sprites_.front().get());
    r.transform().SetPosition({50, 0, 0});
    h_.Step();
    EXPECT_FALSE(r.isVisible());
}

}  // namespace
}  // namespace engine
