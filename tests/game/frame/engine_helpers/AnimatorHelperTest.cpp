// One animator's parameters, triggers included, copied to another.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/frame/engine_helpers/AnimatorHelper.h"
#include "tests/support/HeadlessEngine.h"

namespace {

using DravEngine::Helpers::AnimatorHelper;

// The transition into Pulsing needs Pulse set and Locked clear, and Locked starts as true, so a
// pulse stays pending until the lock is lifted. The defaults of Glow and Stage differ from the
// values given to the source below, which lets the checks tell a copied value from a default.
const char* kButtonGraph = R"({
  "parameters": [ {"name": "Glow", "type": "float", "default": 0.5}, {"name": "Stage", "type": "int", "default": 1},
                  {"name": "Locked", "type": "bool", "default": true}, {"name": "Pulse", "type": "trigger"},
                  {"name": "Shake", "type": "trigger"} ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [ { "name": "Idle" },
                { "name": "Pulsing", "transitions": [ {"to": "Idle", "hasExitTime": true, "exitTime": 1.0} ] } ],
    "anyState": [ {"to": "Pulsing", "canTransitionToSelf": false,
                   "conditions": [{"parameter": "Pulse", "mode": "If"}, {"parameter": "Locked", "mode": "IfNot"}]} ] } ]
})";

TEST(AnimatorHelperTest, TheDestinationTakesTheSourcesParametersAndSetTriggers) {
    engine::testing::HeadlessEngine h;
    h.WriteAsset("Animation/Button.json", kButtonGraph);
    h.Launch();
    // The explicit reference return is needed: plain deduction would drop the reference and try to
    // copy the component. Both animators load the same controller, so their parameters match.
    auto make = [](const char* name) -> engine::Animator& {
        engine::Animator& animator = engine::GameObject::Create(name).AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(engine::Resources::Load<engine::AnimatorController>("Animation/Button"));
        return animator;
    };
    engine::Animator& portrait = make("portrait");
    engine::Animator& landscape = make("landscape");
    portrait.SetFloat("Glow", 0.75f);
    portrait.SetInteger("Stage", 4);
    portrait.SetBool("Locked", true);
    portrait.SetTrigger("Pulse");  // held back by the lock: still set
    // An update of zero length evaluates the transitions without moving time on. Locked is true,
    // so the pulse is not consumed, and the assertion makes sure there is still a set trigger to
    // copy.
    portrait.Update(0.0f);
    ASSERT_TRUE(portrait.GetTrigger("Pulse"));
    // 9 is neither the default 1 nor the source's 4, so reading 4 afterwards proves that the copy
    // replaced it.
    landscape.SetInteger("Stage", 9);
    landscape.SetTrigger("Shake");  // gone with the destination's fresh start

    AnimatorHelper::Synchronize(portrait, landscape);
    EXPECT_FLOAT_EQ(landscape.GetFloat("Glow"), 0.75f);
    EXPECT_EQ(landscape.GetInteger("Stage"), 4);
    EXPECT_TRUE(landscape.GetBool("Locked"));
    EXPECT_TRUE(landscape.GetTrigger("Pulse"));
    EXPECT_FALSE(landscape.GetTrigger("Shake"));
    // The source starts over from its defaults.
    EXPECT_FLOAT_EQ(portrait.GetFloat("Glow"), 0.5f);
    EXPECT_EQ(portrait.GetInteger("Stage"), 1);
    EXPECT_FALSE(portrait.GetTrigger("Pulse"));

    // Unlocked, the copied trigger takes the destination to its pulse.
    landscape.SetBool("Locked", false);
    // Both conditions now hold, so this one update leaves Idle. The way back waits for exit time
    // 1.0, which a step of 0.1 does not reach.
    landscape.Update(0.1f);
    EXPECT_TRUE(landscape.GetCurrentAnimatorStateInfo(0).IsName("Pulsing"));
}

}  // namespace
