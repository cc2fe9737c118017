// The small widgets: status bars, the freezer through the bus, the text
// randomizer, the toggle activator and animated toggle, coloured buttons,
// the canvas-group follower, the event trigger and the image switcher.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/log/LogType.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frame/gui/GUIAnimatedToggle.h"
#include "game/frame/gui/GUICanvasGroupSynchronizer.h"
#include "game/frame/gui/GUIColoredButton.h"
#include "game/frame/gui/GUIEventTrigger.h"
#include "game/frame/gui/GUIFreezer.h"
#include "game/frame/gui/GUITextRandomizer.h"
#include "game/frame/gui/GUIToggleActivator.h"
#include "game/frame/gui/ImageSwitcher.h"
#include "game/frame/gui/StatusBars.h"
#include "tests/support/GuiScene.h"
#include "tests/support/PresentationFixtures.h"

namespace {

using namespace DravEngine::GUI;
using Vornak::Events::Aggregators::EventAggregator;

// Exercises small GUI components one at a time in a shared kind of scene, 400 x 200, with two
// sprites that are told apart by address. A test adds the component to a box or a plain object,
// points its public fields at the widgets it works on, and then changes the source: a value, a
// toggle, a bus event or a button's state. Some components answer within the call and are checked
// at once, while others follow their source and are checked after a frame. Rejected input is
// expected to leave the earlier state standing.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() : s(400, 200) {
        texture_ = engine::testing::SolidTexture(4, 4, {255, 255, 255, 255});
        for (int i = 0; i < 2; ++i) {
            sprites_.push_back(engine::Sprite::Create(*texture_, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 100.0f));
        }
    }
    // Creates the images as children of the given parent, so a layout group on that parent
    // arranges them, and returns them in display order.
    std::vector<engine::Ref<engine::Image>> Segments(engine::Transform& parent, int count) {
        std::vector<engine::Ref<engine::Image>> images;
        for (int i = 0; i < count; ++i) images.emplace_back(&s.ImageBox("segment", {0, 0, 10, 10}, {0, 0}, &parent));
        return images;
    }
    // Reads the enabled flag of the image component, not the active state of its object: the
    // discrete bar hides a segment by its image alone.
    static std::vector<bool> Enabled(const std::vector<engine::Ref<engine::Image>>& images) {
        std::vector<bool> on;
        for (const auto& image : images) on.push_back(image->enabled());
        return on;
    }

    engine::testing::GuiScene s;
    std::unique_ptr<engine::Texture2D> texture_;
    std::vector<std::unique_ptr<engine::Sprite>> sprites_;
};

TEST_F(WidgetsTest, TheDiscreteBarLaysItsSegmentsOutOnceAndIgnoresValuesAboveItsCount) {
    engine::RectTransform& row = s.Box("row", {0, 0, 100, 10});
    row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    DiscreteStatusBar& bar = row.gameObject().AddComponent<DiscreteStatusBar>();
    bar.images = Segments(row, 5);
    // Set before the bar has started, so the start must lay out all five segments and still come
    // back to this value.
    bar.SetValue(2);
    s.h.Step();  // its start: laid out with all five, then the value again
    const auto* group = row.gameObject().GetComponent<engine::HorizontalLayoutGroup>();
    // The layout runs once and is then switched off, so hiding segments later can't move the
    // others.
    EXPECT_FALSE(group->enabled());
    // Five segments share the row's 100 units, 20 each, so the fifth sits at 4 x 20 = 80. This
    // holds only if the layout counted the segments that the value 2 hides.
    EXPECT_EQ(static_cast<engine::RectTransform&>(bar.images[4]->transform()).anchoredPosition().x, 80.0f);
    EXPECT_EQ(Enabled(bar.images), (std::vector<bool>{true, true, false, false, false}));
    struct Case {
        int set;
        int value;
        std::vector<bool> on;
    };
    // The order matters: 6 is above the five segments and is ignored, so the first case expects
    // the 2 set earlier. 5 equals the count and is still accepted.
    const Case cases[] = {{6, 2, {true, true, false, false, false}},  // ignored
                          {5, 5, {true, true, true, true, true}},
                          {0, 0, {false, false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.value);
        EXPECT_EQ(Enabled(bar.images), c.on);
    }
}

// All the segments stay in place here and the value picks their sprite. With 2 of 3, index 1 is
// the last active segment and index 2 the first inactive one, so the two checks sit on either side
// of the border.
TEST_F(WidgetsTest, TheIntegralBarSwapsSprites) {
    engine::RectTransform& row = s.Box("row", {0, 0, 100, 10});
    IntegralStatusBar& bar = row.gameObject().AddComponent<IntegralStatusBar>();
    bar.images = Segments(row, 3);
    bar.activeSprite = sprites_[0].get();
    bar.inactiveSprite = sprites_[1].get();
    bar.SetValue(2);
    bar.SetValue(4);  // ignored
    EXPECT_EQ(bar.Value(), 2);
    EXPECT_EQ(bar.images[1]->sprite(), sprites_[0].get());
    EXPECT_EQ(bar.images[2]->sprite(), sprites_[1].get());
}

// A flag of true freezes the canvas group by turning off both raycasts and interaction, and false
// restores both.
TEST_F(WidgetsTest, TheFreezerFollowsTheLastBusEvent) {
    engine::CanvasGroup& group = s.canvas->gameObject().AddComponent<engine::CanvasGroup>();
    GUIFreezer& freezer = s.canvas->gameObject().AddComponent<GUIFreezer>();
    freezer.canvasGroup = &group;
    // Force reaches the subscribers within the call, so no frame is needed before the checks.
    EventAggregator::OnGUIFreezeStateChanged.Force(nullptr, Vornak::Events::EventArgs::FlagEventArgs(true));
    EXPECT_FALSE(group.blocksRaycasts());
    EXPECT_FALSE(group.interactable());
    // A queued event waits for the frame, unlike the forced one, so the step has to come before
    // the checks.
    EventAggregator::OnGUIFreezeStateChanged.AddToQueue(nullptr, Vornak::Events::EventArgs::FlagEventArgs(false));
    s.h.Step();
    EXPECT_TRUE(group.blocksRaycasts());
    EXPECT_TRUE(group.interactable());
    // The event is static and isn't owned by the freezer, so the freezer must take its handler off
    // when destroyed; a handler left behind would refer to a dead component.
    engine::Object::DestroyImmediate(&freezer);
    EXPECT_EQ(EventAggregator::OnGUIFreezeStateChanged.SubscriberCount(), 0);
}

// Randomize draws a text that differs from the one shown, if the list has one. With no such text,
// or an empty list, it must end and keep the label as it is.
TEST_F(WidgetsTest, TheRandomizerNeverRepeatsTheShownTextWhileAnotherExists) {
    engine::Text& label = s.Box("label", {0, 0, 100, 20}).gameObject().AddComponent<engine::Text>();
    GUITextRandomizer& randomizer = label.gameObject().AddComponent<GUITextRandomizer>();
    randomizer._text = &label;
    struct Case {
        std::vector<std::string> texts;
        std::string shown;
        std::string expected;
    };
    const Case cases[] = {
        {{"A", "B"}, "A", "B"},
        {{"A", "A"}, "A", "A"},  // nothing differs: the draw ends and the label keeps its text
        {{"C"}, "A", "C"},
        {{}, "A", "A"},
    };
    for (const Case& c : cases) {
        // A blind draw between A and B would give B about half the time, so one round proves
        // little; twenty lucky rounds in a row have a chance of about one in a million.
        for (int round = 0; round < 20; ++round) {
            // Put back for each round, because after a draw the label shows B and the next
            // expected text would be A.
            label.SetText(c.shown);
            randomizer.SetTexts(c.texts);
            randomizer.Randomize();
            ASSERT_EQ(label.text(), c.expected) << c.texts.size() << " texts, round " << round;
        }
    }
}

// Each state turns one list on and the other off. An object in both lists must end up on, so
// switching on has to win over switching off, whichever list is being applied.
TEST_F(WidgetsTest, TheActivatorLeavesAnObjectOfBothListsOnInBothStates) {
    engine::Toggle& toggle = s.Box("toggle", {0, 0, 10, 10}).gameObject().AddComponent<engine::Toggle>();
    engine::GameObject& on = s.Box("on", {0, 0, 1, 1}).gameObject();
    engine::GameObject& off = s.Box("off", {0, 0, 1, 1}).gameObject();
    engine::GameObject& both = s.Box("both", {0, 0, 1, 1}).gameObject();
    engine::GameObject& holder = engine::GameObject::Create("activator");
    holder.SetActive(false);
    GUIToggleActivator& activator = holder.AddComponent<GUIToggleActivator>();
    activator.toggle = &toggle;
    activator.activeObjectsOnActivate = {&on, &both};
    activator.activeObjectsOnDeactivate = {&off, &both};
    // Changed while the activator is still asleep, so the first three checks depend on it reading
    // the toggle as it wakes and not on a change event.
    toggle.SetIsOn(true);
    holder.SetActive(true);  // wakes: applies the current value
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    EXPECT_TRUE(both.activeSelf());
    // From here the change itself drives the activator, and the objects switch without a frame in
    // between.
    toggle.SetIsOn(false);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    EXPECT_TRUE(both.activeSelf());
}

TEST_F(WidgetsTest, TheAnimatedToggleMirrorsTheToggleIntoItsParameter) {
    // The parameter defaults to false, so a true read later can only come from the mirror. The
    // asset has to be written before Load asks for it, by the same path without the extension.
    s.h.WriteAsset("Animation/Tab.json",
                   R"({ "parameters": [ {"name": "IsSelected", "type": "bool", "default": false} ],
      "layers": [ { "name": "Base", "defaultState": "Idle", "states": [ { "name": "Idle" } ] } ] })");
    engine::GameObject& tab = s.Box("tab", {0, 0, 10, 10}).gameObject();
    engine::Toggle& toggle = tab.AddComponent<engine::Toggle>();
    engine::Animator& animator = tab.AddComponent<engine::Animator>();
    animator.SetRuntimeAnimatorController(engine::Resources::Load<engine::AnimatorController>("Animation/Tab"));
    toggle.SetIsOn(true);
    // Switched off so that the mirror doesn't wake until its toggle and animator are set; on
    // waking it copies the toggle's current value, true.
    tab.SetActive(false);
    GUIAnimatedToggle& mirror = tab.AddComponent<GUIAnimatedToggle>();
    mirror.toggle = &toggle;
    mirror.animator = &animator;
    tab.SetActive(true);
    EXPECT_TRUE(animator.GetBool("IsSelected"));
    // Called directly while the toggle itself stays on, which shows that the handler passes on its
    // argument instead of reading the toggle again.
    mirror.OnToggleChanged(false);
    EXPECT_FALSE(animator.GetBool("IsSelected"));
}

TEST_F(WidgetsTest, ColouredButtonsFollowTheirInteractableState) {
    engine::Image& face = s.ImageBox("button", {0, 0, 40, 20});
    engine::Button& button = face.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    engine::Image& icon = s.ImageBox("icon", {0, 0, 10, 10}, {0, 0}, &face.transform());
    GUIColoredButton& colored = face.gameObject().AddComponent<GUIColoredButton>();
    colored.button = &button;
    colored.normalColor = engine::Color::green;
    colored.deactiveColor = engine::Color::red;
    // The icon has its own component and pair of colours but watches the same button, so one
    // change of state must recolour both images.
    GUIColoredButtonIcon& iconColor = icon.gameObject().AddComponent<GUIColoredButtonIcon>();
    iconColor.button = &button;
    iconColor.icon = &icon;
    iconColor.normalColor = engine::Color::white;
    iconColor.deactiveColor = engine::Color::black;
    s.h.Step();
    EXPECT_EQ(face.color(), engine::Color::green);
    EXPECT_EQ(icon.color(), engine::Color::white);
    // The components follow the button's state as frames run, so the new colours are checked after
    // a step.
    button.SetInteractable(false);
    s.h.Step();
    EXPECT_EQ(face.color(), engine::Color::red);
    EXPECT_EQ(icon.color(), engine::Color::black);
}

TEST_F(WidgetsTest, TheGroupFollowerCopiesTheSourcesAlpha) {
    engine::CanvasGroup& source = s.Box("source", {0, 0, 1, 1}).gameObject().AddComponent<engine::CanvasGroup>();
    engine::GameObject& follower = s.Box("follower", {0, 0, 1, 1}).gameObject();
    engine::CanvasGroup& own = follower.AddComponent<engine::CanvasGroup>();
    // Just the source is assigned; the group that receives the alpha is the one on the follower's
    // own object, added beforehand.
    follower.AddComponent<GUICanvasGroupSynchronizer>()._sourceCanvasGroup = &source;
    source.SetAlpha(0.25f);
    s.h.Step();
    EXPECT_EQ(own.alpha(), 0.25f);
}

// The test gives the trigger no event system. The trigger takes the scene's when it wakes and
// passes it to listeners inside the event data.
TEST_F(WidgetsTest, TheTriggerCarriesTheEventSystemItWokeWith) {
    GUIEventTrigger& trigger = engine::GameObject::Create("trigger").AddComponent<GUIEventTrigger>();
    const engine::Component* seen = nullptr;
    trigger.onTrigger.AddListener([&seen](const engine::BaseEventData& data) { seen = data.eventSystem.get(); });
    trigger.OnTrigger();
    EXPECT_EQ(seen, s.events);
}

TEST_F(WidgetsTest, TheImageSwitcherIgnoresAnIndexOutsideItsSprites) {
    engine::Image& image = s.ImageBox("image", {0, 0, 10, 10});
    ImageSwitcher& switcher = image.gameObject().AddComponent<ImageSwitcher>();
    switcher.image = &image;
    switcher.sprites = {sprites_[0].get(), sprites_[1].get()};
    // Starts from the second sprite, so an ignored index is seen to leave the current image alone,
    // not to fall back to the first.
    switcher.Switch(1);
    EXPECT_EQ(image.sprite(), sprites_[1].get());
    // With two sprites the valid indices are 0 and 1; these are the nearest values outside at each
    // end. Each logs a warning with the index and the number of sprites.
    for (const int index : {2, -1}) {
        switcher.Switch(index);
        EXPECT_EQ(image.sprite(), sprites_[1].get());
    }
    EXPECT_EQ(s.h.LoggedMessages(engine::LogType::Warning),
              (std::vector<std::string>{"ImageSwitcher: no sprite 2 among 2", "ImageSwitcher: no sprite -1 among 2"}));
}

}  // namespace
