// The visibility switch on the software renderer, with the main camera
// moved away from the watched sprite and back.

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/engine_helpers/VisibilityDrivenActivator.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

namespace {

using DravEngine::Helpers::VisibilityDrivenActivator;

// An orthographic size of 2 shows 4 units of height, and as much width on the square device. The
// sprite is 8 pixels at 8 pixels per unit, so it spans -0.5 to 0.5 around the origin. With the
// camera at 1 the view runs from -1 to 3 and includes it; at 20 it runs from 18 to 22 and does
// not.
class VisibilityDrivenActivatorTest : public ::testing::Test {
protected:
    VisibilityDrivenActivatorTest() : render_(h_.engine().render()) {
        render_.SetDevice(engine::RenderDevice::CreateSoftware(64, 64));
        h_.Launch();
        texture_ = engine::testing::SolidTexture(8, 8, {255, 255, 255, 255});
        sprite_ = engine::Sprite::Create(*texture_, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8.0f);
        engine::GameObject& eye = engine::GameObject::Create("camera");
        eye.SetTag(std::string(engine::Camera::kMainCameraTag));
        eye.transform().SetPosition({0, 0, -10});
        camera_ = &eye.AddComponent<engine::Camera>();
        camera_->SetOrthographicSize(2.0f);
    }

    VisibilityDrivenActivator& Watched(const char* name) {
        engine::GameObject& tree = engine::GameObject::Create(name);
        tree.AddComponent<engine::SpriteRenderer>().SetSprite(sprite_.get());
        return tree.AddComponent<VisibilityDrivenActivator>();
    }
    // Visibility follows from what a frame draws, so the move has no effect on the activator until
    // the step has rendered.
    void LookAt(float x) {
        camera_->transform().SetPosition({x, 0, -10});
        h_.Step();
    }

    // Must stay ahead of render_, which is bound to this engine in the constructor. Members are
    // destroyed in reverse, so the sprite goes first, then its texture, then the engine.
    engine::testing::HeadlessEngine h_;
    engine::RenderSystem& render_;
    std::unique_ptr<engine::Texture2D> texture_;
    std::unique_ptr<engine::Sprite> sprite_;
    engine::Camera* camera_ = nullptr;
};

TEST_F(VisibilityDrivenActivatorTest, TheTargetIsOnWhileTheSpriteIsInView) {
    VisibilityDrivenActivator& activator = Watched("tree");
    engine::GameObject& crown = engine::GameObject::Create("crown");
    crown.SetActive(false);
    activator.target = &crown;
    // The target starts switched off, so the first row proves that the sprite coming into view
    // turns it on. The neighbouring rows with an equal result check that the state holds while
    // nothing changes.
    const struct {
        float cameraX;
        bool active;
    } frames[] = {{0.0f, true}, {1.0f, true}, {20.0f, false}, {20.0f, false}, {0.5f, true}};
    for (const auto& frame : frames) {
        LookAt(frame.cameraX);
        EXPECT_EQ(crown.activeSelf(), frame.active) << "camera at " << frame.cameraX;
    }
}

TEST_F(VisibilityDrivenActivatorTest, WithoutATargetItsOwnObjectGoesOffForGood) {
    // The target is left unset here, which makes the activator switch its own object, and the
    // renderer with it.
    VisibilityDrivenActivator& activator = Watched("stone");
    engine::GameObject& stone = activator.gameObject();
    LookAt(0.0f);
    EXPECT_TRUE(stone.activeSelf());
    LookAt(20.0f);
    EXPECT_FALSE(stone.activeSelf());
    LookAt(0.0f);  // an inactive renderer is not drawn, so it is never seen again
    EXPECT_FALSE(stone.activeSelf());
}

}  // namespace
