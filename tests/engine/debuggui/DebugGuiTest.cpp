// The debug GUI through ImGui: answers on the null back end, pixels through the SDL renderer one.

#include "engine/debuggui/DebugGui.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// Runs the given GUI code in its OnGUI.
class GuiCode : public Component {
public:
    explicit GuiCode(std::function<void()> code) : code_(std::move(code)) {}
    // The engine decides when and how often this runs, so the lambda has to give the same answer
    // on repeated calls unless the test means it to change.
    void OnGUI() override { code_(); }

private:
    // The tests pass lambdas that capture locals by reference, so those locals have to live
    // through every Step.
    std::function<void()> code_;
};

TEST(DebugGuiTest, ButtonClicksFromScriptedPointerOnTheNullBackEnd) {
    testing::HeadlessEngine h;
    auto script = std::make_unique<ScriptedInputSource>();
    // Taken before the move, because script is null afterwards while the test still has events to
    // add.
    ScriptedInputSource& events = *script;
    h.engine().input().SetSource(std::move(script));
    EXPECT_FALSE(h.engine().debugGui().drawing());
    h.Launch();
    int clicks = 0;
    std::string area = "log";
    GameObject::Create("gui").AddComponent<GuiCode>([&] {
        DebugGui::Label({10, 10, 100, 20}, "fps 60");
        if (DebugGui::Button({10, 40, 80, 30}, "Clear")) ++clicks;
        area = DebugGui::TextArea({10, 80, 200, 100}, area);
        DebugGui::DrawLine({0, 0}, {50, 50}, Color::red);
    });
    // Screen y runs up for touches: the button at top-left (10..90, 40..70) is y 650..680 of 720.
    events.EndFrame();
    // Height 665 from the bottom is 720 - 665 = 55 from the top, inside the button's 40..70, and x
    // 50 is inside 10..90. Press and release go in separate frames so that the button is held for
    // a while before it is let go.
    events.Add(InputEvent::Pointer(InputEvent::Kind::PointerDown, 0, {50, 665}));
    events.EndFrame();
    events.Add(InputEvent::Pointer(InputEvent::Kind::PointerUp, 0, {50, 665}));
    events.EndFrame();
    // Five steps outlast the three scripted frames, so a click counted again later would show as
    // more than 1.
    h.Step(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(area, "log");
}

TEST(DebugGuiTest, CallsWithoutAnOpenGuiFrameDoNothing) {
    testing::HeadlessEngine h;  // no frame has run
    EXPECT_FALSE(DebugGui::Button({0, 0, 10, 10}, "x"));
    // Handing the text back keeps the usual "text = TextArea(rect, text)" from losing it when no
    // frame is open.
    EXPECT_EQ(DebugGui::TextArea({0, 0, 10, 10}, "kept"), "kept");
}

TEST(DebugGuiTest, DrawsOverTheNextFrameThroughTheSdlRenderer) {
    testing::HeadlessEngine h;
    RenderSystem& render = h.engine().render();
    // Setting a device is what turns drawing() on. Its height of 100 is the 100 in the flipped
    // coordinates below.
    render.SetDevice(RenderDevice::CreateSoftware(200, 100));
    EXPECT_TRUE(h.engine().debugGui().drawing());
    h.Launch();
    GameObject::Create("gui").AddComponent<GuiCode>([] {
        DebugGui::DrawTriangle({10, 10}, {60, 10}, {10, 60}, Color::green);
        DebugGui::DrawLine({100, 80}, {190, 80}, Color::red, 3.0f);
        DebugGui::Label({120, 10, 80, 30}, "debug");
    });
    h.Step(3);
    const SurfacePtr pixels = render.device()->ReadPixels();
    // ImGui's points are from the top-left; PixelAt counts from the bottom.
    EXPECT_EQ(testing::PixelAt(*pixels, 20, 100 - 20), Color32(0, 255, 0, 255));
    EXPECT_EQ(testing::PixelAt(*pixels, 150, 100 - 80), Color32(255, 0, 0, 255));
    int lit = 0;
    // The label's rectangle covers y 10..40 from the top, which is 60..90 from the bottom. The
    // glyph shapes depend on the font, so the test only counts bright pixels.
    for (int y = 60; y < 90; ++y) {
        for (int x = 120; x < 200; ++x) lit += testing::PixelAt(*pixels, x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 10);
}

TEST(DebugGuiTest, WhatIsNoLongerDrawnLeavesThePicture) {
    testing::HeadlessEngine h;
    RenderSystem& render = h.engine().render();
    render.SetDevice(RenderDevice::CreateSoftware(200, 100));
    h.Launch();
    bool drawing = true;
    GameObject::Create("gui").AddComponent<GuiCode>([&drawing] {
        if (drawing) DebugGui::DrawTriangle({10, 10}, {60, 10}, {10, 60}, Color::green);
    });
    // Reads the picture anew on each call. The point (20, 20) is well inside the triangle, whose
    // slanted edge is x + y = 70.
    const auto green = [&render] {
        return testing::PixelAt(*render.device()->ReadPixels(), 20, 100 - 20) == Color32(0, 255, 0, 255);
    };
    h.Step(3);
    EXPECT_TRUE(green());
    drawing = false;  // frames without calls open no GUI frame
    h.Step(2);
    EXPECT_FALSE(green());
    drawing = true;
    h.Step(2);
    EXPECT_TRUE(green());
}

}  // namespace
}  // namespace engine
