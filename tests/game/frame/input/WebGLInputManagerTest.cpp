// The browser build's input: directions from the screen centre in pixels,
// the radius in the world through the main camera, and the four keys.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Exceptions.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "game/frame/input/WebGLInputManager.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using Vornak::Input::WebGLInputManager;
using KeyEvent = WebGLInputManager::KeyEvent;
using Kind = engine::InputEvent::Kind;

class WebGLInputManagerTest : public ::testing::Test {
protected:
    WebGLInputManagerTest() {
        auto script = std::make_unique<engine::ScriptedInputSource>();
        // The pointer is taken before the move, because the input service owns the source
        // afterwards and the tests still have to add events to it.
        script_ = script.get();
        h_.engine().input().SetSource(std::move(script));
        // This size puts the centre at (400, 300), the point from which the expected directions
        // and radii are worked out.
        h_.engine().application().screen().SetResolution(800, 600);
        h_.Launch();
        manager_ = &engine::GameObject::Create("input").AddComponent<WebGLInputManager>();
        manager_->_firstAbilityUseKey = engine::KeyCode::Alpha1;
        manager_->_secondAbilityUseKey = engine::KeyCode::Alpha2;
        manager_->_thirdAbilityUseKey = engine::KeyCode::Alpha3;
        manager_->_chatKey = engine::KeyCode::Return;
        manager_->OnKeyEventDown.Add([this](KeyEvent key) { raised_.push_back(key); });
    }
    // The mouse at a pixel, from the next frame.
    void MouseAt(float x, float y) {
        script_->Add(engine::InputEvent::Pointer(Kind::PointerMove, 0, {x, y}));
        // EndFrame closes the batch of events for one frame, and the step below plays that batch.
        // Without it the position would not yet belong to a finished frame.
        script_->EndFrame();
        h_.Step();
    }

    engine::testing::HeadlessEngine h_;
    engine::ScriptedInputSource* script_ = nullptr;
    WebGLInputManager* manager_ = nullptr;
    std::vector<KeyEvent> raised_;
};

TEST_F(WebGLInputManagerTest, TheDirectionIsTheMousesFromTheCentreBeyondTheMinimumRadius) {
    const engine::Vector2 previous{-1.0f, 0.0f};
    struct Case {
        engine::Vector2 mouse;
        bool given;
        engine::Vector2 direction;
    };
    // For (397, 304) the offset from the centre is (-3, 4) with length 5, and dividing by it gives
    // (-0.6, 0.8); a length of exactly 5 already counts. At the centre itself the offset is zero
    // and has no direction, so the previous one must come back.
    const Case cases[] = {
        {{404, 300}, false, previous},                                        // 4 pixels: the previous direction
        {{400, 300}, false, previous},    {{397, 304}, true, {-0.6f, 0.8f}},  // exactly 5
        {{400, 310}, true, {0.0f, 1.0f}}, {{100, 300}, true, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse.x << ", " << c.mouse.y);
        MouseAt(c.mouse.x, c.mouse.y);
        // A start value that no case expects, so a call that leaves the output untouched fails the
        // checks.
        engine::Vector2 out{9, 9};
        EXPECT_EQ(manager_->TryGetDirectionToCursor(previous, out), c.given);
        EXPECT_NEAR(out.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(out.y, c.direction.y, 1e-6f);
        const engine::Vector2 direction = manager_->GetDirectionToCursor(previous);
        // Both methods must agree, also where the first returns false and both give the previous
        // direction.
        EXPECT_EQ(direction, out);
    }
    // An odd size halves to whole pixels: the centre of 801 x 601 is (400, 300).
    h_.engine().application().screen().SetResolution(801, 601);
    MouseAt(404.0f, 300.0f);
    EXPECT_EQ(manager_->GetDirectionToCursor(previous), previous);
}

TEST_F(WebGLInputManagerTest, TheRadiusIsTheWorldDistanceThroughTheMainCamera) {
    MouseAt(700.0f, 300.0f);
    // No object carries the main camera tag yet, so there is nothing to convert pixels with and
    // the call throws.
    EXPECT_THROW(manager_->GetRadiusToCursor(), base::NullReferenceException);
    engine::GameObject& eye = engine::GameObject::Create("camera");
    eye.SetTag(std::string(engine::Camera::kMainCameraTag));
    // The camera stands away from the world's origin, so a distance measured from the origin
    // instead of the view's centre would not give 3.
    eye.transform().SetPosition({10.0f, -4.0f, -10.0f});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.screen().SetResolution(800, 600);
    // The orthographic size is half the view's height: 6 units over 600 pixels. The mouse is 700 -
    // 400 = 300 pixels from the centre, so 3 units.
    camera.SetOrthographicSize(3.0f);  // 100 pixels per unit
    EXPECT_NEAR(manager_->GetRadiusToCursor(), 3.0f, 1e-4f);
    MouseAt(400.0f, 100.0f);
    EXPECT_NEAR(manager_->GetRadiusToCursor(), 2.0f, 1e-4f);
    // Twice the size halves the scale to 50 pixels per unit, so the same 200 pixels now span 4
    // units.
    camera.SetOrthographicSize(6.0f);
    EXPECT_NEAR(manager_->GetRadiusToCursor(), 4.0f, 1e-4f);
}

TEST_F(WebGLInputManagerTest, KeysPressedInAFrameAreRaisedInTheNext) {
    // Return goes down before Alpha1 on purpose, so that the order of the raised events can be
    // told from the order of the presses.
    script_->Add(engine::InputEvent::Key(Kind::KeyDown, engine::KeyCode::Return));
    script_->Add(engine::InputEvent::Key(Kind::KeyDown, engine::KeyCode::Alpha1));
    script_->Add(engine::InputEvent::Key(Kind::KeyDown, engine::KeyCode::Space));  // no key of ours
    script_->EndFrame();
    script_->Add(engine::InputEvent::Key(Kind::KeyUp, engine::KeyCode::Return));
    script_->Add(engine::InputEvent::Key(Kind::KeyUp, engine::KeyCode::Alpha1));
    script_->Add(engine::InputEvent::Key(Kind::KeyDown, engine::KeyCode::Alpha3));
    script_->EndFrame();
    // The first step plays the first scripted frame and records its keys; they are raised one step
    // later.
    h_.Step();
    EXPECT_TRUE(raised_.empty());
    // This step raises the first frame's keys while the second scripted frame is played, so Alpha3
    // has to wait for the next one. The releases raise nothing.
    h_.Step();
    // In the order of the keys, not of the presses.
    EXPECT_EQ(raised_, (std::vector<KeyEvent>{KeyEvent::firstAbilityUse, KeyEvent::chat}));
    h_.Step();
    EXPECT_EQ(raised_, (std::vector<KeyEvent>{KeyEvent::firstAbilityUse, KeyEvent::chat, KeyEvent::thirdAbilityUse}));
    h_.Step();
    EXPECT_EQ(raised_.size(), 3u);
}

}  // namespace
