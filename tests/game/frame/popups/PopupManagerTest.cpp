/*
 * Builds a small menu scene in code and runs popups through their whole life: lookup by name,
 * entry, callbacks, dismissal, queue, and the daily reward. The fixture registers templates,
 * places inactive originals under the manager and runs the manager's step by hand; the tests then
 * show popups and advance the engine frame by frame. With the fixed frame time a number of steps
 * stands for an exact time, so the animations can be checked halfway and after their end. The last
 * test reads pixels from a software render device.
 */
#include "game/frame/popups/PopupManager.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/time/ClockService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/fuds/FudsManager.h"
#include "game/frame/popups/DailyFudsPopupComponent.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/PresentationFixtures.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vornak::testing {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using Events::Aggregators::EventAggregator;

constexpr float kFrame = 0.05f;
// Opaque colours that differ clearly from each other and from the background, because the pixel
// test recognises the panel and the button by them.
constexpr engine::Color32 kPanelColor{250, 190, 40, 255};
constexpr engine::Color32 kClaimColor{60, 180, 80, 255};

RectTransform& Ui(const char* name, engine::Transform& parent, Vector2 size, Vector2 position = {}) {
    GameObject& object = GameObject::Create<RectTransform>(name, &parent);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::Color ColorOf(engine::Color32 c) { return engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

// A popup as the main menu's scene data makes it: a dimmed background, a
// panel with a title, a claim and a close button.
template <class Popup>
void BuildPopup(GameObject& root, const char* name) {
    // Relies on the template being registered with a RectTransform root, as RegisterPopup does; a
    // plain transform would make this cast invalid.
    auto& rect = static_cast<RectTransform&>(root.transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // With the anchors at opposite corners, a size of zero means exactly as large as the parent,
    // so the popup fills the manager.
    rect.SetSizeDelta({0, 0});
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& popup = root.AddComponent<Popup>();
    popup.popupName = name;
    RectTransform& background = Ui("Background", root.transform(), {0, 0});
    background.SetAnchorMin({0, 0});
    background.SetAnchorMax({1, 1});
    auto& dim = background.gameObject().AddComponent<engine::Image>();
    dim.SetColor(engine::Color(0, 0, 0, 0.6f));
    RectTransform& panel = Ui("Panel", root.transform(), {200, 150});
    auto& panelImage = panel.gameObject().AddComponent<engine::Image>();
    panelImage.SetColor(ColorOf(kPanelColor));
    auto& title = Ui("Title", panel, {180, 30}, {0, 45}).gameObject().AddComponent<engine::Text>();
    title.SetText("DAILY FUDS +30");
    title.SetColor(engine::Color::white);
    RectTransform& claim = Ui("Claim", panel, {120, 36}, {0, -35});
    claim.gameObject().AddComponent<engine::Image>().SetColor(ColorOf(kClaimColor));
    auto& claimButton = claim.gameObject().AddComponent<engine::Button>();
    // Decided at compile time: the claim handler is wired for the daily popup only, and in the
    // other kinds the button has no listener.
    if constexpr (std::is_same_v<Popup, DailyFudsPopupComponent>) {
        claimButton.onClick().Add([&popup] { popup.OnClaimButtonClicked(); });
    }
    // Sits in the panel's upper right corner: 88 + 12 = 100 is half the panel's width and 63 + 12
    // = 75 half its height.
    RectTransform& close = Ui("Close", panel, {24, 24}, {88, 63});
    close.gameObject().AddComponent<engine::Image>().SetColor(engine::Color(0.8f, 0.2f, 0.2f, 1.0f));
    // The reference stays good for as long as the button can be clicked, since the popup is on the
    // root above it.
    close.gameObject().AddComponent<engine::Button>().onClick().Add([&popup] { popup.OnCloseButtonClicked(); });
    // The popup animates through these pointers, and the fixture's PanelScale and Opacity read
    // them.
    popup.popupCanvasGroup = &group;
    popup.popupPanel = &panelImage;
    popup.popupBackgroundPanel = &dim;
}

// Holds the engine and the manager under a canvas. Each test calls Initialize with the templates
// it wants, whose order decides which popup wins a shared name.
class PopupTest : public ::testing::Test {
protected:
    PopupTest() : h(kFrame) {}

    void SetUp() override {
        RegisterPopup<DailyFudsPopupComponent>("DailyFudsPopup", DailyFudsPopupComponent::kPopupName);
        // This and the next template share the popup name on purpose, for the test of which one is
        // found.
        RegisterPopup<PopupComponent>("FirstNotice", "notice");
        RegisterPopup<PopupComponent>("SecondNotice", "notice");
        RegisterPopup<PopupComponent>("Rules", "rules");
        // A software device gives pixels that can be read back without a graphics card; its 320 x
        // 240 size is what the pixel positions in the last test rest on.
        h.engine().render().SetDevice(engine::RenderDevice::CreateSoftware(320, 240));
        h.Launch();
        GameObject& canvas = GameObject::Create<RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<EventAggregator>();
        manager = &Ui("Popups", canvas.transform(), {0, 0}).gameObject().AddComponent<PopupManagerComponent>();
        auto& rect = static_cast<RectTransform&>(manager->transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
    }

    template <class Popup>
    void RegisterPopup(const char* templateName, const char* popupName) {
        // The lambda keeps the pointer and not a copy of the text, so popupName has to outlive the
        // registration; the callers pass constants.
        h.engine().resources().RegisterTemplate(
            templateName, [popupName](GameObject& root) { BuildPopup<Popup>(root, popupName); },
            &engine::MakeTransform<RectTransform>);
    }
    // The scene's popups (inactive originals below the manager), then the step.
    void Initialize(std::vector<const char*> templates) {
        for (const char* name : templates) {
            const engine::Ref<engine::Template> popupTemplate = engine::Resources::Load<engine::Template>(name);
            GameObject& original = engine::Object::Instantiate(*popupTemplate, &manager->transform());
            // The originals wait inactive; showing by name makes an active copy and leaves them as
            // they are.
            original.SetActive(false);
            auto* popup = original.GetComponent<PopupComponent>();
            // The original is told which template it came from, as it was made here by Instantiate
            // and not loaded with a scene.
            popup->_popupTemplate = popupTemplate;
            manager->_popupComponents.emplace_back(popup);
        }
        engine::Routine routine = manager->Initialize();
        // Runs the step without any frame passing, so no animation time is used up; what the step
        // throws goes to the test.
        while (routine.MoveNext()) {
        }
    }
    float PanelScale(const PopupComponent& popup) const { return popup.popupPanel->transform().localScale().x; }
    float Opacity(const PopupComponent& popup) const { return popup.popupCanvasGroup->alpha(); }

    engine::testing::HeadlessEngine h;
    PopupManagerComponent* manager = nullptr;
};

TEST_F(PopupTest, PopupsAreFoundByNameTheFirstOfANameWinsAndEachShowIsANewCopy) {
    Initialize({"FirstNotice", "SecondNotice", "Rules"});
    EXPECT_EQ(PopupManager::ShowPopup("unknown"), nullptr);
    // Two entries carry this name, and the earlier one in the list is returned.
    EXPECT_EQ(manager->GetPopup("notice"), manager->_popupComponents[0].get());

    PopupComponent* first = PopupManager::ShowPopup("notice");
    PopupComponent* second = PopupManager::ShowPopup("notice");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, manager->_popupComponents[0].get());
    EXPECT_EQ(first->gameObject().name(), "FirstNotice(Clone)");
    EXPECT_EQ(first->transform().parent(), &manager->transform());
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(manager->_popupComponents[0]->gameObject().activeSelf());
    EXPECT_EQ(first->PopupName(), "notice");
}

TEST_F(PopupTest, AnEmptyListStopsTheStepWithItsText) {
    try {
        Initialize({});
        ADD_FAILURE() << "the step ended";
    } catch (const base::Exception& error) {
        EXPECT_STREQ(error.what(), "Popup Components Not Found in List!");
    }
    // The flag is set although the step threw, so it does not tell whether the step succeeded.
    EXPECT_TRUE(manager->IsInitialized());
}

TEST_F(PopupTest, TheEntryAndTheDismissAnimateAndTheirCallbacksRunOnce) {
    Initialize({"Rules"});
    int shown = 0;
    int dismissed = 0;
    PopupComponent* popup = PopupManager::ShowPopup(
        "rules", [&] { ++shown; }, [&] { ++dismissed; });
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsInitialized());
    EXPECT_EQ(Opacity(*popup), 1.0f);
    // The popup is opaque at once and starts from a panel scale of zero, so it is the growing
    // panel that makes the entry.
    EXPECT_EQ(PanelScale(*popup), 0.0f);
    h.Step(4);  // 0.2 s
    EXPECT_GT(PanelScale(*popup), 0.0f);
    EXPECT_EQ(shown, 0);
    h.Step(5);  // past 0.4 s
    EXPECT_EQ(PanelScale(*popup), 1.0f);
    EXPECT_EQ(shown, 1);

    // A double tap on close dismisses once.
    popup->OnCloseButtonClicked();
    // The second click arrives while the dismissal is running and must not start another, or the
    // count below would be 2.
    popup->OnCloseButtonClicked();
    h.Step(4);
    EXPECT_LT(PanelScale(*popup), 1.0f);
    EXPECT_GT(PanelScale(*popup), 0.0f);
    EXPECT_EQ(dismissed, 0);
    // The reference turns false once the object is destroyed; the plain pointer cannot tell and
    // must not be used after the next steps.
    const engine::Ref<PopupComponent> kept(popup);
    h.Step(5);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(kept) << "destroyed on dismiss";
    // Another half second, in which a callback that was still registered would have the chance to
    // run again.
    h.Step(10);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(PopupTest, APopupKeptOnDismissIsDeactivatedAndCanBeShownAgain) {
    Initialize({"Rules"});
    // Set on the original before the show, because the copy takes the setting over from it.
    manager->_popupComponents[0]->destroyOnDismiss = false;
    PopupComponent* popup = PopupManager::ShowPopup("rules");  // no callbacks: none registered, still shown
    h.Step(10);
    EXPECT_EQ(PanelScale(*popup), 1.0f);
    popup->OnCloseButtonClicked();
    h.Step(10);
    // Makes sure the object still exists before the lines below read from it.
    ASSERT_TRUE(engine::Ref<PopupComponent>(popup));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->IsInitialized());
    // Called on the kept popup itself, since going through the manager would make a new copy.
    popup->Show();
    h.Step(10);
    popup->OnCloseButtonClicked();  // the close works again after a new show
    h.Step(10);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(PopupTest, WithoutAnimationShowLeavesItTransparentAndRunsNoCallback) {
    Initialize({"Rules"});
    manager->_popupComponents[0]->shouldAnimate = false;
    int shown = 0;
    int dismissed = 0;
    PopupComponent* popup = PopupManager::ShowPopup(
        "rules", [&] { ++shown; }, [&] { ++dismissed; });
    h.Step(10);
    EXPECT_EQ(Opacity(*popup), 0.0f);
    popup->Dismiss();
    h.Step(10);
    EXPECT_EQ(Opacity(*popup), 1.0f);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Both counters can only rise, so a sum of 0 means that neither callback ran.
    EXPECT_EQ(shown + dismissed, 0);
}

TEST_F(PopupTest, APopupDestroyedDuringItsEntryTakesItsTweensWithIt) {
    Initialize({"Rules"});
    int shown = 0;
    PopupComponent* popup = PopupManager::ShowPopup("rules", [&] { ++shown; }, {});
    // 0.1 s, well inside the entry of 0.4 s, so the tweens are still running when the object goes.
    h.Step(2);
    engine::Object::Destroy(&popup->gameObject());
    // A full second: a tween that had survived would have ended in this time and called the
    // callback.
    h.Step(20);
    EXPECT_EQ(shown, 0);
}

TEST_F(PopupTest, QueuedPopupsAppearOneAfterAnother) {
    Initialize({"FirstNotice", "Rules"});
    manager->EnqueuePopup("notice");
    // A name that nobody has must not block the queue; "rules" still gets its turn after it.
    manager->EnqueuePopup("unknown");
    manager->EnqueuePopup("rules");
    PopupComponent* notice = manager->GetPopup("notice");
    PopupComponent* rules = manager->GetPopup("rules");
    manager->ShowAllPopupsInQueue();
    EXPECT_TRUE(notice->gameObject().activeSelf()) << "the popup itself, not a copy";
    EXPECT_FALSE(rules->gameObject().activeSelf());
    h.Step(10);
    notice->OnCloseButtonClicked();
    // Half a second covers the dismissal, and its end is what brings up the next popup in the
    // queue.
    h.Step(10);
    EXPECT_TRUE(rules->gameObject().activeSelf());
    EXPECT_EQ(manager->transform().childCount(), 1) << "the notice was destroyed";

    // Queued again and then cleared, so closing the shown popup must bring up nothing; with the
    // last one destroyed, the manager has no children.
    manager->EnqueuePopup("rules");
    manager->ClearPopupQueue();
    rules->OnCloseButtonClicked();
    h.Step(10);
    EXPECT_EQ(manager->transform().childCount(), 0);
}

// The claim for quest index 0, heard late in the frame of the click.
struct ClaimListener {
    // Static, because the subscription takes a plain function that has no object to write to. The
    // list therefore outlives a test and is cleared before use.
    static inline std::vector<std::pair<int, int>> heard;  // (value, frame)
    static inline engine::Component* sender = nullptr;
    static void OnClaim(engine::Component* from, const EventAggregator::IntEventArgs* args) {
        heard.emplace_back(args->value, engine::Engine::Current().clock().frameCount());
        sender = from;
    }
};

// Clicks the claim button of a popup in its Update, once.
class ClaimClicker : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    // How many claims had been heard right after the click; 0 means that the event was held back.
    std::vector<std::size_t> heardWhenClicked;

protected:
    void Update() override {
        if (!button) return;
        button->onClick()();
        heardWhenClicked.push_back(ClaimListener::heard.size());
        // Dropping the button is what limits this to one click; later updates return at once.
        button = nullptr;
    }
};

TEST_F(PopupTest, ClaimingTheDailyPopupAdds30FudsAndTellsTheMainMenuLateInTheFrame) {
    Initialize({"DailyFudsPopup"});
    auto& fuds = GameObject::Create("Fuds").AddComponent<FudsManagerComponent>();
    engine::Routine routine = fuds.Initialize();
    // One advance is enough for the fuds to be usable here; the routine is not run further.
    routine.MoveNext();
    FudsManager::AddFuds(12);
    ClaimListener::heard.clear();
    EventAggregator::OnMainMenuQuestClaimButtonClicked.Subscribe(&ClaimListener::OnClaim);

    PopupComponent* popup = PopupManager::ShowPopup(DailyFudsPopupComponent::kPopupName, {}, {});
    ASSERT_NE(dynamic_cast<DailyFudsPopupComponent*>(popup), nullptr);
    h.Step(10);
    auto& clicker = GameObject::Create("Clicker").AddComponent<ClaimClicker>();
    // Finds the button by its path in the shown copy, as the original's button belongs to another
    // popup.
    clicker.button = popup->transform().Find("Panel/Claim")->gameObject().GetComponent<engine::Button>();
    h.Step();
    // Step has returned but the frame count is still that of the click, so it can be compared with
    // the frame the listener noted.
    const int clickFrame = h.engine().clock().frameCount();
    // The 12 from before and the 30 of the daily reward.
    EXPECT_EQ(FudsManager::CurrentFuds(), 42);
    EXPECT_EQ(clicker.heardWhenClicked, std::vector<std::size_t>{0}) << "deferred, not delivered at the click";
    ASSERT_EQ(ClaimListener::heard.size(), 1u);
    EXPECT_EQ(ClaimListener::heard[0], std::make_pair(0, clickFrame));
    EXPECT_EQ(ClaimListener::sender, popup);
    h.Step(10);
    // The claim also dismisses the popup, whose copy is destroyed by now.
    EXPECT_EQ(manager->transform().childCount(), 1) << "only the original is left";
    // The event is static and would keep calling the listener in later tests.
    EventAggregator::OnMainMenuQuestClaimButtonClicked.Unsubscribe(&ClaimListener::OnClaim);
}

TEST_F(PopupTest, TheDailyPopupAtTheEndOfItsEntry) {
    Initialize({"DailyFudsPopup"});
    PopupManager::ShowPopup(DailyFudsPopupComponent::kPopupName, {}, {});
    h.Step(9);  // 0.45 s: the entry is over

    const std::filesystem::path folder = engine::testing::BinaryDir() / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(h.engine().render().SaveScreenshot(folder / "daily-fuds-popup.png"));
    const engine::SurfacePtr pixels = h.engine().render().device()->ReadPixels();
    ASSERT_NE(pixels, nullptr);
    // The panel (200 x 150 at the centre, x 60..260, y 45..195 from the bottom) over the dimmed
    // background; the claim button (120 x 36) 35 below its middle. Rows count from the bottom.
    EXPECT_TRUE(engine::testing::Near(engine::testing::PixelAt(*pixels, 80, 60), kPanelColor));
    // The button's centre is at y = 120 - 35 = 85, so it covers y 67 to 103 and x 100 to 220, and
    // (160, 84) is inside. The first point, (80, 60), is on the panel but left of the button, and
    // the last, (10, 10), lies outside the panel.
    EXPECT_TRUE(engine::testing::Near(engine::testing::PixelAt(*pixels, 160, 84), kClaimColor));
    EXPECT_FALSE(engine::testing::Near(engine::testing::PixelAt(*pixels, 10, 10), kPanelColor));
}

}  // namespace
}  // namespace Vornak::testing
