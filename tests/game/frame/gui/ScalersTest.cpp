// The scalers and layout components: factors from the screen, the camera
// and the aspect ratio, the follower, the collider as hit filter through
// the event system, the image lines and the world-canvas batcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Dictionary.h"
#include "engine/camera/Camera.h"
#include "engine/log/LogType.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/frame/gui/GUIConstantHeightScaler.h"
#include "game/frame/gui/GUICustomCollider.h"
#include "game/frame/gui/GUIFollower.h"
#include "game/frame/gui/GUIScaler.h"
#include "game/frame/gui/GUIScreenScalers.h"
#include "game/frame/gui/GUISortedImagesLines.h"
#include "game/frame/gui/WorldCanvasBatcher.h"
#include "tests/support/GuiScene.h"
#include "tests/support/PresentationFixtures.h"

namespace {

using namespace DravEngine::GUI;
using engine::Vector3;

// Puts the GUI's scaling and layout components into a small scene and checks the transforms,
// sprites and parents they leave behind. A test opens a GuiScene of a chosen screen size, fills in
// a component's fields, steps frames where the component works per frame, and compares the result.
// Where fields have to be in place before a component wakes, its object stays inactive until they
// are set. Table cases run on one scene without a reset, so each case also has to replace what the
// case before it left.
TEST(ScalersTest, TheScreenScalersTakeTheSmallerSide) {
    engine::testing::GuiScene s(1280, 720);
    auto& byHeight = engine::GameObject::Create("byHeight").AddComponent<GUIScreenScaler>();
    auto& byWidth = engine::GameObject::Create("byWidth").AddComponent<GUIScreenWidthScaler>();
    struct Case {
        int width;
        int height;
        float screenScaler;
        float widthScaler;
    };
    // Each factor is the smaller of a width ratio and a height ratio. The figures fit width / 2560
    // and height / 720 for the first scaler, and height / 1440 and width / 1280 for the second. At
    // 720 x 1280 that gives min(0.28125, 1.78) = 0.28125 and min(0.89, 0.5625) = 0.5625.
    const Case cases[] = {
        {1280, 720, 0.5f, 0.5f},   // min(0.5 x 1, 1); min(0.5 x 1, 1)
        {2560, 1440, 1.0f, 1.0f},  // min(1, 2); min(1, 2)
        {1920, 720, 0.75f, 0.5f},  // min(0.75, 1); min(0.5, 1.5)
        {720, 1280, 0.28125f, 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        s.SetScreen(c.width, c.height);
        s.h.Step();
        EXPECT_EQ(byHeight.transform().localScale(), Vector3(c.screenScaler, c.screenScaler, 1.0f));
        EXPECT_EQ(byWidth.transform().localScale(), Vector3(c.widthScaler, c.widthScaler, 1.0f));
    }
}

// The blend factor is the aspect ratio's place between 1.25 and 2.5, held to 0..1. At 1875 x 1000
// the aspect is 1.875, so the factor is (1.875 - 1.25) / 1.25 = 0.5, and each axis lands halfway:
// 1.5 between 1 and 2, and 2 between 1 and 3.
TEST(ScalersTest, TheConstantHeightScalerBlendsByAspectRatio) {
    engine::testing::GuiScene s(1250, 1000);
    engine::GameObject& holder = engine::GameObject::Create("scaled");
    engine::GameObject& child = engine::GameObject::Create("child", &holder.transform());
    auto& scaler = holder.AddComponent<GUIConstantHeightScaler>();
    scaler.childTransform = &child.transform();
    scaler.minScale = {1.0f, 1.0f};
    scaler.maxScale = {2.0f, 3.0f};
    scaler.minPositionDelta = {0.0f, 0.0f};
    scaler.maxPositionDelta = {10.0f, -20.0f};
    struct Case {
        int width;
        int height;
        // The z expected here is 0, not 1: the limits have two components, and the scale written
        // from them carries no depth.
        Vector3 scale;
        Vector3 childAt;
    };
    const Case cases[] = {
        {1000, 1000, {1, 1, 0}, {0, 0, 0}},       // below 1.25: the minimum
        {1250, 1000, {1, 1, 0}, {0, 0, 0}},       // 1.25
        {1875, 1000, {1.5f, 2, 0}, {5, -10, 0}},  // 1.875: the midpoints
        {2500, 1000, {2, 3, 0}, {10, -20, 0}},    // 2.5
        {4000, 1000, {2, 3, 0}, {10, -20, 0}},    // above: the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        s.SetScreen(c.width, c.height);
        s.h.Step();
        EXPECT_EQ(holder.transform().localScale(), c.scale);
        EXPECT_EQ(child.transform().localPosition(), c.childAt);
    }
}

TEST(ScalersTest, TheCameraScalerFollowsTheOrthographicSizeAndThePortraitAspect) {
    engine::testing::GuiScene s(1920, 1080);
    engine::GameObject& eye = engine::GameObject::Create("camera");
    // The scaler and the canvas are never handed this camera; they find it as the main camera, so
    // the tag has to be set before the label wakes.
    eye.SetTag(std::string(engine::Camera::kMainCameraTag));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(5.0f);
    engine::GameObject& label = engine::GameObject::Create<engine::RectTransform>("world canvas");
    // Kept inactive while the render mode and worldCanvas are set, because the camera is looked up
    // when the object wakes.
    label.SetActive(false);
    engine::Canvas& canvas = label.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    auto& scaler = label.AddComponent<GUIScaler>();
    scaler.worldCanvas = &canvas;
    label.SetActive(true);  // created: the main camera becomes the canvas's
    EXPECT_EQ(canvas.worldCamera(), &camera);
    EXPECT_EQ(scaler.camera.get(), &camera);
    s.h.Step(2);  // at least one physics step
    EXPECT_FLOAT_EQ(label.transform().localScale().x, 0.05f);
    EXPECT_EQ(label.transform().localScale().z, 1.0f);
    // Portrait now: the size of 5 still gives 0.05, and the width over height, 1080 / 1920 =
    // 0.5625, multiplies it.
    s.SetScreen(1080, 1920);
    s.h.Step(2);
    EXPECT_FLOAT_EQ(label.transform().localScale().x, 0.05f * 0.5625f);
    // With the aspect switched off as the multiplier, the fixed portrait value takes its place:
    // 0.05 x 2 = 0.1.
    scaler.useInverseAspectAsPortraitScaleMultiplier = false;
    scaler.portraitScaleMultiplier = 2.0f;
    s.h.Step(2);
    EXPECT_FLOAT_EQ(label.transform().localScale().y, 0.1f);

    // Manual scaling: off from its creation.
    engine::GameObject& manual = engine::GameObject::Create("manual");
    manual.SetActive(false);
    auto& still = manual.AddComponent<GUIScaler>();
    // Has to be set before the object wakes, since the component then turns itself off and leaves
    // the scale at 1.
    still.manualScaling = true;
    manual.SetActive(true);
    s.h.Step();
    EXPECT_FALSE(still.enabled());
    EXPECT_EQ(manual.transform().localScale(), Vector3(1, 1, 1));
}

// The label lands at the followee's position plus the offset multiplied by the followee's scale:
// (3, 4) + (0, 1) x 2 = (3, 6). Without the scale it would stop at (3, 5).
TEST(ScalersTest, TheFollowerScalesItsOffsetByTheFolloweesScale) {
    engine::testing::GuiScene s(400, 200);
    engine::GameObject& followee = engine::GameObject::Create("creature");
    followee.transform().SetPosition({3, 4, 0});
    followee.transform().SetLocalScale({2, 2, 1});
    engine::GameObject& label = engine::GameObject::Create("nickname");
    auto& follower = label.AddComponent<GUIFollower>();
    follower.followerObject = &label.transform();
    follower.followeeObject = &followee.transform();
    follower.offset = {0, 1, 0};
    s.h.Step();
    EXPECT_EQ(label.transform().position(), Vector3(3, 6, 0));
}

TEST(ScalersTest, TheCustomColliderLetsTheEventSystemHitOnlyInsideIt) {
    engine::testing::GuiScene s(400, 200);
    // A 200 x 200 square button with a round collider of radius 100 around its centre.
    engine::Image& button = s.ImageBox("round", {100, 0, 200, 200});
    engine::CircleCollider2D& circle = button.gameObject().AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(100.0f);
    // The offset counts from the object's position, the box's corner at (100, 0), so the circle's
    // centre falls on (200, 100), the middle of the square.
    circle.SetOffset({100.0f, 100.0f});
    button.gameObject().AddComponent<GUICustomCollider>();
    s.h.Step();  // the physics world takes the collider's place
    struct Case {
        engine::Vector2 at;
        bool hit;
    };
    // All four points lie inside the square, so the image's rectangle alone would accept them.
    // (290, 100) is 90 from the centre and hits; (110, 10) and (290, 190) are 90 off on both axes,
    // about 127 away, and miss the radius of 100.
    const Case cases[] = {{{200, 100}, true}, {{290, 100}, true}, {{110, 10}, false}, {{290, 190}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        EXPECT_EQ(s.ui().Raycast(c.at) == &button, c.hit);
    }
}

// Builds two rows of slots and three sprites, and lets a test compare the whole display as one
// string.
class SortedImagesLinesTest : public ::testing::Test {
protected:
    SortedImagesLinesTest() : s(400, 200) {
        texture_ = engine::testing::SolidTexture(4, 4, {255, 255, 255, 255});
        for (int i = 0; i < 3; ++i) {
            sprites_.push_back(engine::Sprite::Create(*texture_, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 100.0f));
        }
        engine::GameObject& holder = engine::GameObject::Create("lines");
        // The component gathers its slots when it wakes, so the rows, the types and noneObject
        // must all be in place before the holder is switched on at the end.
        holder.SetActive(false);
        lines = &holder.AddComponent<GUISortedImagesLines>();
        // Two rows of three slots; the second row's last slot sits one level down and starts
        // inactive.
        for (int row = 0; row < 2; ++row) {
            engine::RectTransform& line = s.Box("row", {0, 0, 300, 10});
            for (int i = 0; i < 3; ++i) {
                engine::Transform* parent = &line.transform();
                // A slot below another child, and inactive as well, has to be gathered like the
                // rest; the six-letter result in the first table case depends on it.
                if (row == 1 && i == 2) parent = &s.Box("nested", {0, 0, 1, 1}, {0, 0}, parent).transform();
                slots.push_back(&s.ImageBox("slot", {0, 0, 10, 10}, {0, 0}, parent));
            }
            lines->lines.emplace_back(&line.gameObject());
        }
        slots.back()->gameObject().SetActive(false);
        none = &s.Box("none", {0, 0, 1, 1}).gameObject();
        lines->noneObject = none;
        // The order of this list decides which type fills the slots first.
        lines->imageTypes = {{"gold", sprites_[0].get()}, {"silver", sprites_[1].get()}, {"bronze", sprites_[2].get()}};
        holder.SetActive(true);
    }
    // Gives one character per slot in row order: a dot for a slot that is off, otherwise g, s or b
    // by its sprite. A slot that is on with some other sprite adds nothing, so the string comes
    // out shorter than six and the comparison fails.
    std::string Shown() const {
        std::string shown;
        for (const engine::Image* slot : slots) {
            if (!slot->gameObject().activeSelf()) {
                shown += '.';
            } else {
                for (int i = 0; i < 3; ++i) {
                    if (slot->sprite() == sprites_[i].get()) shown += "gsb"[i];
                }
            }
        }
        return shown;
    }

    engine::testing::GuiScene s;
    std::unique_ptr<engine::Texture2D> texture_;
    // Declared after texture_, so the sprites cut from the texture are destroyed before it.
    std::vector<std::unique_ptr<engine::Sprite>> sprites_;
    GUISortedImagesLines* lines = nullptr;
    // Kept in the order the component is expected to fill them: first row left to right, then the
    // second.
    std::vector<engine::Image*> slots;
    engine::GameObject* none = nullptr;
};

TEST_F(SortedImagesLinesTest, TypesFillTheSlotsInTheirOrder) {
    EXPECT_EQ(Shown(), "......");  // every slot off once gathered
    struct Case {
        std::vector<std::pair<std::string, int>> counts;
        const char* shown;
        bool noneShown;
    };
    // Gold takes two slots in the first case and leaves four, so the fifth bronze is dropped
    // without a new slot. noneObject shows when the counts add up to nothing. The last case
    // follows a fuller display and must leave just one slot on.
    const Case cases[] = {
        {{{"bronze", 5}, {"silver", 0}, {"gold", 2}}, "ggbbbb", false},  // by type order, not by the given order
        {{{"gold", 0}, {"silver", 0}, {"bronze", 0}}, "......", true},
        {{{"silver", 1}}, "s.....", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        base::Dictionary<std::string, std::int32_t> counts;
        for (const auto& [name, count] : c.counts) counts.Add(name, count);
        lines->Set(counts);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(none->activeSelf(), c.noneShown);
    }
}

// A name that imageTypes doesn't list makes Set leave the display as it was. The whole warning
// list is compared, so exactly one warning is expected, naming the type.
TEST_F(SortedImagesLinesTest, AnUnknownTypeChangesNothing) {
    base::Dictionary<std::string, std::int32_t> counts;
    counts.Add("gold", 1);
    lines->Set(counts);
    counts.Add("platinum", 3);
    lines->Set(counts);
    EXPECT_EQ(Shown(), "g.....");
    EXPECT_EQ(s.h.LoggedMessages(engine::LogType::Warning),
              std::vector<std::string>{"GUISortedImagesLines: no image type 'platinum'"});
}

// Batching moves an object under the batch canvas and remembers its former parent; unbatching puts
// it back there. The loose object covers a former parent of null, which still has to count as
// batched.
TEST(ScalersTest, TheBatcherMovesObjectsUnderItAndBackOnceEach) {
    engine::testing::GuiScene s(800, 600);
    engine::GameObject& batch = engine::GameObject::Create<engine::RectTransform>("batch");
    batch.AddComponent<engine::Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
    auto& batcher = batch.AddComponent<WorldCanvasBatcher>();
    engine::GameObject& creature = engine::GameObject::Create("creature");
    engine::GameObject& nickname = engine::GameObject::Create("nickname", &creature.transform());
    engine::GameObject& loose = engine::GameObject::Create("loose");
    s.h.Step();
    // The batch canvas takes the size of the screen, which is in place after the first frame.
    EXPECT_EQ(static_cast<engine::RectTransform&>(batch.transform()).sizeDelta(), engine::Vector2(800, 600));

    batcher.BatchObject(nickname);
    batcher.BatchObject(loose);
    EXPECT_EQ(nickname.transform().parent(), &batch.transform());
    // The repeat must not record a parent again: by now that parent is the batch itself, and
    // unbatching would then leave the nickname where it is instead of returning it to the
    // creature.
    batcher.BatchObject(nickname);  // once only
    batcher.UnbatchObject(nickname);
    EXPECT_EQ(nickname.transform().parent(), &creature.transform());
    batcher.UnbatchObject(nickname);  // not batched any more
    EXPECT_EQ(nickname.transform().parent(), &creature.transform());
    batcher.UnbatchObject(loose);
    EXPECT_EQ(loose.transform().parent(), nullptr);
    // The full list in order: the repeated batch and the repeated unbatch warn once each, and the
    // valid calls, those for the loose object included, log nothing.
    EXPECT_EQ(s.h.LoggedMessages(engine::LogType::Warning),
              (std::vector<std::string>{"WorldCanvasBatcher: 'nickname' is batched already",
                                        "WorldCanvasBatcher: 'nickname' is not batched"}));
}

}  // namespace
