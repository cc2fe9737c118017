// The portrait and landscape pairs: writes to both copies, reads of the
// current one, the setter caches, the members' validity and the animator's
// state carried over on a turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/frame/gui/GUIOrientationItems.h"
#include "tests/support/GuiScene.h"

namespace {

using namespace DravEngine::GUI;

// Checks items that hold a landscape and a portrait copy of one GUI element, built in that
// argument order on a scene that starts at 1080 x 1920. Writes go to each copy that counts as
// present, while Get follows the screen's current shape, so a test turns the screen before it
// reads the landscape side. The copies belong to scene objects, so destroying or deactivating one
// shows through the item. Sync is called directly with the new orientation to carry animator state
// from the old copy to the new one.
class GUIOrientationItemTest : public ::testing::Test {
protected:
    GUIOrientationItemTest() : s(1080, 1920) {}

    engine::Text& Label(const char* name) {
        return s.Box(name, {0, 0, 100, 20}).gameObject().AddComponent<engine::Text>();
    }
    // The size alone decides the orientation: 1920 x 1080 is wider than high and counts as
    // landscape, 1080 x 1920 as portrait.
    void Landscape(bool landscape) { landscape ? s.SetScreen(1920, 1080) : s.SetScreen(1080, 1920); }

    engine::testing::GuiScene s;
};

TEST_F(GUIOrientationItemTest, APortraitOnlyItemIsWrittenInPortraitAndReadsNoneInLandscape) {
    engine::Text& portrait = Label("portrait");
    GUIOrientationText item(nullptr, &portrait);
    item.Set([](engine::Text& t) { t.SetText("written"); });
    EXPECT_EQ(portrait.text(), "written");
    EXPECT_EQ(item.Get(), &portrait);
    EXPECT_EQ(item.GetLandscape(), nullptr);
    Landscape(true);
    EXPECT_EQ(item.Get(), nullptr);
    EXPECT_EQ(item.GetPortrait(), &portrait);
}

TEST_F(GUIOrientationItemTest, ADestroyedCopyIsSkippedLikeAMissingOne) {
    engine::Text& landscape = Label("landscape");
    engine::Text& portrait = Label("portrait");
    GUIOrientationText item(&landscape, &portrait);
    Landscape(true);
    ASSERT_EQ(item.Get(), &landscape);
    // The text goes with its object at once, while the screen is still landscape, so Get must
    // answer null and not fall back to the portrait copy.
    engine::Object::DestroyImmediate(&landscape.gameObject());
    EXPECT_EQ(item.Get(), nullptr);
    int writes = 0;
    item.Set([&writes](engine::Text& t) {
        ++writes;
        t.SetText("x");
    });
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(portrait.text(), "x");
    item.Sync(true);  // one copy gone: nothing to carry over, nothing touched
}

TEST_F(GUIOrientationItemTest, TheCacheKeepsTheFirstSetterAndUnknownNamesFail) {
    engine::Text& landscape = Label("landscape");
    engine::Text& portrait = Label("portrait");
    GUIOrientationText item(&landscape, &portrait);
    item.CacheAndSet("title", [](engine::Text& t) { t.SetText("first"); });
    item.CacheAndSet("title", [](engine::Text& t) { t.SetText("second"); });  // applied, not cached
    EXPECT_EQ(portrait.text(), "second");
    EXPECT_TRUE(item.HasSetterCached("title"));
    EXPECT_FALSE(item.HasSetterCached("title", OrientationItemParam{}));  // the one-parameter cache is separate
    // Both texts read "second" before this call, so "first" on both shows that the cached setter
    // ran again on each copy.
    item.SetFromCache("title");
    EXPECT_EQ(landscape.text(), "first");
    EXPECT_EQ(portrait.text(), "first");

    OrientationItemParam param;
    param.intValue = 7;
    item.CacheAndSet(
        "count", [](engine::Text& t, const OrientationItemParam& p) { t.SetText(std::to_string(p.intValue)); }, param);
    // The parameter is not kept with the setter: cached with 7 and replayed with 9, it writes "9".
    param.intValue = 9;
    item.SetFromCache("count", param);
    EXPECT_EQ(landscape.text(), "9");

    for (const bool withParam : {false, true}) {
        SCOPED_TRACE(withParam);
        try {
            // Both overloads have to throw before any copy is written, which is why the text must
            // still be "9" after each pass.
            withParam ? item.SetFromCache("missing", param) : item.SetFromCache("missing");
            ADD_FAILURE() << "no error";
        } catch (const base::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), "setterName");
        }
        EXPECT_EQ(portrait.text(), "9");
    }
}

TEST_F(GUIOrientationItemTest, MembersJudgeTheirCopiesByTheirOwnRules) {
    engine::GameObject& a = s.Box("a", {0, 0, 1, 1}).gameObject();
    GUIOrientationObjects empty({}, {engine::Ref<engine::GameObject>(a)});
    Landscape(true);
    EXPECT_EQ(empty.Get(), nullptr);  // an empty array is not a copy
    int calls = 0;
    empty.Set([&calls](const std::vector<engine::Ref<engine::GameObject>>& objects) { calls += int(objects.size()); });
    // The sum counts objects: the one-element portrait array adds 1, although the screen is in
    // landscape.
    EXPECT_EQ(calls, 1);

    engine::Animator& inactive = s.Box("inactive", {0, 0, 1, 1}).gameObject().AddComponent<engine::Animator>();
    engine::Animator& active = s.Box("active", {0, 0, 1, 1}).gameObject().AddComponent<engine::Animator>();
    inactive.gameObject().SetActive(false);
    GUIOrientationAnimator animators(&inactive, &active);
    // The screen is still landscape from above, so Get looks at the first copy and finds its
    // object inactive.
    EXPECT_EQ(animators.Get(), nullptr);
    EXPECT_EQ(animators.GetPortrait(), &active);
}

TEST_F(GUIOrientationItemTest, ATurnCarriesTheAnimatorParametersToTheNewCopy) {
    // The defaults, 1 and false, differ from the 4 and true set later, so carried values can be
    // told from starting ones.
    s.h.WriteAsset("Animation/Badge.json", R"({
      "parameters": [ {"name": "Level", "type": "int", "default": 1}, {"name": "Lit", "type": "bool", "default": false} ],
      "layers": [ { "name": "Base", "defaultState": "Idle", "states": [ { "name": "Idle" } ] } ] })");
    auto make = [this](const char* name) -> engine::Animator& {
        engine::Animator& animator = s.Box(name, {0, 0, 1, 1}).gameObject().AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(engine::Resources::Load<engine::AnimatorController>("Animation/Badge"));
        return animator;
    };
    engine::Animator& landscape = make("landscape");
    engine::Animator& portrait = make("portrait");
    GUIOrientationAnimator item(&landscape, &portrait);
    portrait.SetInteger("Level", 4);
    portrait.SetBool("Lit", true);
    // The argument alone gives the direction, as the screen is not turned here: true makes
    // portrait the source and landscape the target.
    item.Sync(true);
    EXPECT_EQ(landscape.GetInteger("Level"), 4);
    EXPECT_TRUE(landscape.GetBool("Lit"));
    EXPECT_EQ(portrait.GetInteger("Level"), 1);  // the source starts over

    // With a copy inactive nothing is carried.
    landscape.SetInteger("Level", 6);
    portrait.gameObject().SetActive(false);
    // Carrying from landscape would reset its Level to the default 1, so a Level still at 6 shows
    // that nothing ran.
    item.Sync(false);
    EXPECT_EQ(landscape.GetInteger("Level"), 6);
}

}  // namespace
