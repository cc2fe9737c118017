#pragma once
// Two screens of the game's kind on a canvas: a menu and a game screen,
// each with a landscape and a portrait copy kept by an orientation switcher,
// shown by the GUI switcher's animations (none to mainMenu shows the menu,
// mainMenu to game the game screen), and a dynamic joystick on the game
// screen. Each copy fills the screen in a colour of its own, so one pixel
// tells which copy of which screen shows.

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/math/Color32.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/gui/GUIOrientationSwitcher.h"
#include "game/frame/gui/GUISwitcher.h"
#include "game/frame/gui/MobileJoystick.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"
#include "tests/support/SourceTree.h"

namespace engine::testing {

struct GuiDemoScreens {
    static constexpr Color32 kMenuLandscape{40, 60, 200, 255};
    static constexpr Color32 kMenuPortrait{40, 180, 200, 255};
    static constexpr Color32 kGameLandscape{30, 140, 40, 255};
    static constexpr Color32 kGamePortrait{200, 180, 30, 255};
    static constexpr Color32 kRing{240, 240, 240, 255};
    static constexpr Color32 kKnob{220, 30, 30, 255};

    // Writes the switch graph into the engine's assets; before Launch.
    static void WriteAssets(HeadlessEngine& h) {
        h.WriteAsset("Animation/DemoSwitch.json", R"({
          "layers": [ { "name": "Base", "defaultState": "Idle",
            "states": [ { "name": "Idle" }, { "name": "ShowMenu", "clip": "ShowMenu" }, { "name": "ShowGame", "clip": "ShowGame" } ] } ],
          "clips": [
            { "name": "ShowMenu", "length": 0.25,
              "curves": [ {"path": "Menu", "property": "active", "keys": [[0, 1]]}, {"path": "Game", "property": "active", "keys": [[0, 0]]} ],
              "events": [ {"atEnd": true, "function": "OnGUITransitionOver"} ] },
            { "name": "ShowGame", "length": 0.25,
              "curves": [ {"path": "Menu", "property": "active", "keys": [[0, 0]]}, {"path": "Game", "property": "active", "keys": [[0, 1]]} ],
              "events": [ {"atEnd": true, "function": "OnGUITransitionOver"} ] } ]
        })");
    }

    // After Launch, on `canvas`.
    explicit GuiDemoScreens(Canvas& canvas) {
        DravEngine::GUI::GUISwitcher::RegisterAnimationEvents(Engine::Current().animation().registry());
        RectTransform& root = Stretched("GUI", canvas.transform());
        animator = &root.gameObject().AddComponent<Animator>();
        switcher = &root.gameObject().AddComponent<DravEngine::GUI::GUISwitcher>();
        using GUIState = DravEngine::GUI::GUISwitcher::GUIState;
        switcher->switchData = {{GUIState::none, GUIState::mainMenu, false, false, "ShowMenu"},
                                {GUIState::mainMenu, GUIState::game, false, false, "ShowGame"}};
        menu = &Screen("Menu", root, kMenuLandscape, kMenuPortrait);
        game = &Screen("Game", root, kGameLandscape, kGamePortrait);
        animator->SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animation/DemoSwitch"));

        // The joystick: a panel without size placed at the touch; the ring centred on it.
        RectTransform& panel = Box("JoystickPanel", game->transform(), {0, 0}, {0, 0}, {0, 0});
        ring = &Box("Ring", panel, {0, 0}, {200, 200}, {0.5f, 0.5f}).gameObject().AddComponent<Image>();
        ring->SetColor(kRing);
        RectTransform& knobRect = Box("Knob", ring->transform(), {0, 0}, {60, 60}, {0.5f, 0.5f});
        knobRect.SetAnchorMin({0.5f, 0.5f});
        knobRect.SetAnchorMax({0.5f, 0.5f});
        knob = &knobRect.gameObject().AddComponent<Image>();
        knob->SetColor(kKnob);
        GameObject& holder = GameObject::Create("Joystick", &game->transform());
        holder.SetActive(false);
        joystick = &holder.AddComponent<DravEngine::GUI::MobileJoystick>();
        joystick->_bgImage = ring;
        joystick->_joystickKnobImage = knob;
        joystick->_joystickPanel = &panel.gameObject();
        joystick->dynamicPosition = true;
        holder.SetActive(true);
    }

    // Publishes a GUI state now (the switcher plays its row in the next frames).
    static void Change(DravEngine::GUI::GUISwitcher::GUIState to) {
        using DravEngine::GUI::GUISwitcher;
        Vornak::Events::Aggregators::EventAggregator::OnGUIStateChanged.Force(
            nullptr, Vornak::Events::EventArgs::GUIStateEventArgs(GUISwitcher::GUIState::none, to));
    }
    // Frames of the animation long enough for a switch to end (0.25 s at 1/60 s).
    static constexpr int kSwitchFrames = 20;

    // Saves the last frame into the build folder's screenshots and answers the pixel at (x, y).
    static Color32 Shoot(RenderSystem& render, const char* file, int x, int y) {
        const std::filesystem::path folder = BinaryDir() / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(render.SaveScreenshot(folder / file));
        const SurfacePtr pixels = render.device()->ReadPixels();
        return PixelAt(*pixels, x, y);
    }

    static RectTransform& Box(const char* name, Transform& parent, Vector2 at, Vector2 size, Vector2 pivot) {
        auto& rt = static_cast<RectTransform&>(GameObject::Create<RectTransform>(name, &parent).transform());
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        return rt;
    }
    static RectTransform& Stretched(const char* name, Transform& parent) {
        auto& rt = static_cast<RectTransform&>(GameObject::Create<RectTransform>(name, &parent).transform());
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({1, 1});
        rt.SetSizeDelta({0, 0});
        rt.SetAnchoredPosition({0, 0});
        return rt;
    }

    GameObject& Screen(const char* name, RectTransform& root, Color32 landscape, Color32 portrait) {
        RectTransform& screen = Stretched(name, root);
        auto& orientation = screen.gameObject().AddComponent<DravEngine::GUI::GUIOrientationSwitcher>();
        auto copy = [&screen](const char* copyName, Color32 colour) -> GameObject& {
            RectTransform& rt = Stretched(copyName, screen);
            rt.gameObject().AddComponent<Image>().SetColor(colour);
            return rt.gameObject();
        };
        orientation._landscapeObject = &copy("Landscape", landscape);
        orientation._portraitObject = &copy("Portrait", portrait);
        return screen.gameObject();
    }

    Animator* animator = nullptr;
    DravEngine::GUI::GUISwitcher* switcher = nullptr;
    GameObject* menu = nullptr;
    GameObject* game = nullptr;
    Image* ring = nullptr;
    Image* knob = nullptr;
    DravEngine::GUI::MobileJoystick* joystick = nullptr;
};

}  // namespace engine::testing
