// The animator: graphs checked at load and at binding, transitions with
// conditions, triggers and exit times, the behaviours' call order, clips on
// transforms, fields, sprites and active flags, events, blending, Play,
// CrossFade and Update(0), copying state, and its place in the frame.

#include "base/Exceptions.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/ObjectSystem.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"
#include "tests/support/Trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Trace;

// Where the behaviours of a test write.
Trace* behaviourTrace = nullptr;

// Two decimals hide the rounding that builds up in float sums, so trace lines can be compared as
// exact text: a time of 0.6000001 is written "0.60".
std::string Time(float t) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(t));
    return text;
}

// Writes one line per hook with the state, its normalized time, the layer and the entry count.
// Each state that lists it has an instance of its own: Idle, Walk and Bite each begin at #1 in the
// transition test.
class TraceBehaviour : public StateMachineBehaviour {
public:
    int entries = 0;  // kept between entries

    // The count goes up before it is written, so the first entry is #1, and the updates and the
    // exit that follow carry the number of the entry they belong to.
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Add("Enter", s, layer, ++entries); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int layer) override { Add("Update", s, layer, entries); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Add("Exit", s, layer, entries); }

private:
    static void Add(const char* hook, const AnimatorStateInfo& s, int layer, int entries) {
        // The state info is asked for a match rather than for its name, so each known name is
        // tried. A state outside this list leaves no line in the trace; add the name here when a
        // test graph gives this behaviour to a new state.
        for (const char* name : {"Idle", "Walk", "Bite", "A", "B"}) {
            if (s.IsName(name)) {
                behaviourTrace->Add(std::string(name) + "." + hook + "(" + Time(s.normalizedTime) + ", L" +
                                    std::to_string(layer) + ", #" + std::to_string(entries) + ")");
            }
        }
    }
};

// The target of the clips: curves write alpha and glowing, sprite keys write the text, and events
// append to calls, where tests can count them and check their arguments.
struct Fader : Component {
    float alpha = 1.0f;
    bool glowing = false;
    std::string sprite;
    std::vector<std::string> calls;
};
// Lists the fields that curves can name. The sprite is text and is registered by a setter in SetUp
// instead.
VORNAK_FIELDS(Fader, alpha, glowing)

const char* kBotGraph = R"({
  "parameters": [ {"name": "Speed", "type": "float", "default": 0}, {"name": "Bite", "type": "trigger"},
                  {"name": "Mood", "type": "int", "default": 2}, {"name": "Calm", "type": "bool", "default": true} ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [
      { "name": "Idle", "behaviours": ["Trace"],
        "transitions": [ {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]} ] },
      { "name": "Walk", "clip": "Walk", "speedParameter": "Speed", "behaviours": ["Trace"],
        "transitions": [ {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]} ] },
      { "name": "Bite", "clip": "Bite", "behaviours": ["Trace"],
        "transitions": [ {"to": "Idle", "hasExitTime": true, "exitTime": 1.0} ] } ],
    "anyState": [ {"to": "Bite", "canTransitionToSelf": false, "duration": 0.5, "fixedDuration": true,
                   "conditions": [{"parameter": "Bite", "mode": "If"}, {"parameter": "Calm", "mode": "If"}]} ] } ],
  "clips": [
    { "name": "Walk", "length": 1, "loop": true,
      "curves": [ {"property": "localPosition.x", "keys": [[0, 0], [1, 2]]},
                  {"path": "Body", "type": "Fader", "property": "alpha", "keys": [[0, 1], [1, 0]]},
                  {"path": "Body", "type": "Fader", "property": "glowing", "keys": [[0, 0], [1, 1]]},
                  {"path": "Eyes", "property": "active", "keys": [[0, 1], [0.5, 1, 0, 0], [0.51, 0, 0, 0], [1, 0]]} ],
      "sprites": [ {"path": "Body", "type": "Fader", "keys": [[0, "walk_0"], [0.5, "walk_1"]]} ],
      "events": [ {"time": 0.5, "function": "OnStep", "int": 7} ] },
    { "name": "Bite", "length": 0.5,
      "curves": [ {"property": "localScale.y", "keys": [[0, 1], [0.5, 2]]} ],
      "events": [ {"atEnd": true, "function": "OnBitten", "string": "done"} ] } ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // The names given to the registry are those the graph's JSON uses, such as "Trace" for
    // TraceBehaviour. All of them must be registered before a bot is given its graph, since
    // binding looks them up and throws for one it lacks.
    void SetUp() override {
        behaviourTrace = &trace;
        h.Launch();
        AnimationRegistry& registry = h.engine().animation().registry();
        registry.RegisterBehaviour<TraceBehaviour>("Trace");
        registry.RegisterFields<Fader>("Fader");
        registry.RegisterText<Fader>("Fader", "sprite", [](Fader& f, std::string_view s) { f.sprite = s; });
        // An event's function name picks the operation, and its argument is written into the call:
        // the walk's event with "int" 7 is recorded as "OnStep(7)".
        registry.RegisterOperation<Fader>("Fader", "OnStep", [](Fader& f, const AnimationEvent& e) {
            f.calls.push_back("OnStep(" + std::to_string(e.intParameter) + ")");
        });
        registry.RegisterOperation<Fader>("Fader", "OnBitten", [](Fader& f, const AnimationEvent& e) {
            f.calls.push_back("OnBitten(" + e.stringParameter + ")");
        });
        h.WriteAsset("Animation/Bot.json", kBotGraph);
    }
    // The global points into this fixture, which is gone after the test, so it must not be left
    // set for the next one.
    void TearDown() override { behaviourTrace = nullptr; }

    // A bot with a Fader on itself and on its child "Body", and a child "Eyes".
    Animator& MakeBot(const char* name = "bot") {
        GameObject& bot = GameObject::Create(name);
        fader = &bot.AddComponent<Fader>();
        // The children are made before the controller is set at the end, because binding resolves
        // the clip paths "Body" and "Eyes" against the objects that are there.
        body = &GameObject::Create("Body", &bot.transform()).AddComponent<Fader>();
        eyes = &GameObject::Create("Eyes", &bot.transform());
        Animator& animator = bot.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animation/Bot"));
        return animator;
    }

    // Declared before the engine and so destroyed after it: the Recorder added in the last test is
    // handed this trace and lives in the engine.
    Trace trace;
    HeadlessEngine h;
    // These three belong to the bot made last; a second MakeBot call in the same test points them
    // at the new one.
    Fader* fader = nullptr;
    Fader* body = nullptr;
    GameObject* eyes = nullptr;
};

TEST_F(AnimatorTest, BadGraphsFailAtLoadNamingWhatIsMissing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Every graph here must fail in Parse, with no object involved. The first group has names that
    // lead nowhere, wrong types or missing parts; the second has numbers out of range. The event
    // at 1e9 is in a clip that gives no length, and the message shows that such a clip counts as 1
    // s long. For an int default, 3000000000 is too large and 1.5 is not whole, and both get the
    // same message.
    const std::vector<Case> cases = {
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "Nowhere"}]}]}]})", "'Nowhere'"},
        {R"({"layers": [{"name": "L", "defaultState": "Gone", "states": [{"name": "A"}]}]})", "'Gone'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "Lost"}]}]})", "the clip 'Lost'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A",
            "conditions": [{"parameter": "Missing", "mode": "If"}]}]}]}]})",
         "the parameter 'Missing'"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "L", "states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"name": "L", "states": [{"name": "A",
            "speedParameter": "I"}]}]})",
         "must be a float"},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": []})", "unknown type 'vector'"},
        {R"({"layers": []})", "no layer"},
        {R"({"layers": [{"name": "L", "states": []}]})", "no state"},
        {R"({"clips": [{"name": "C", "curves": [{"property": "x", "keys": [[0]]}]}], "layers": [{"name": "L",
            "states": [{"name": "A"}]}]})",
         "a key must be"},
        {"[1, 2", "not a JSON object"},
        // Numbers out of what the animator can step through or hold.
        {R"({"clips": [{"name": "C", "loop": true, "events": [{"time": 1e9, "function": "F"}]}],
            "layers": [{"name": "L", "states": [{"name": "A", "clip": "C"}]}]})",
         "clip 'C': the event 'F' at 1e+09 s lies outside the clip (0 to 1 s)"},
        {R"({"clips": [{"name": "C", "length": 2, "events": [{"time": -1e9, "function": "F"}]}],
            "layers": [{"name": "L", "states": [{"name": "A", "clip": "C"}]}]})",
         "the event 'F' at -1e+09 s lies outside the clip (0 to 2 s)"},
        {R"({"layers": [{"name": "L", "states": [{"name": "Run", "speed": 1e9}]}]})",
         "state 'Run': the speed 1e+09 lies outside -1000 to 1000"},
        {R"({"clips": [{"name": "C", "length": 1e300}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
         "clip 'C': 'length' is out of range (1e+300)"},
        {R"({"clips": [{"name": "C", "curves": [{"property": "x", "keys": [[0, 1e300]]}]}], "layers": [{"name": "L",
            "states": [{"name": "A"}]}]})",
         "a key's number is out of range (1e+300)"},
        {R"({"parameters": [{"name": "I", "type": "int", "default": 1e300}], "layers": [{"name": "L",
            "states": [{"name": "A"}]}]})",
         "parameter 'I': 'default' must be a whole number from -2147483648 to 2147483647"},
        {R"({"parameters": [{"name": "I", "type": "int", "default": 3000000000}], "layers": [{"name": "L",
            "states": [{"name": "A"}]}]})",
         "parameter 'I': 'default' must be a whole number"},
        {R"({"parameters": [{"name": "I", "type": "int", "default": 1.5}], "layers": [{"name": "L",
            "states": [{"name": "A"}]}]})",
         "parameter 'I': 'default' must be a whole number"},
        {R"({"clips": [{"name": "C", "events": [{"function": "F", "int": 1e30}]}], "layers": [{"name": "L",
            "states": [{"name": "A"}]}]})",
         "clip 'C' event 'F': 'int' must be a whole number"},
        {R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"name": "L", "states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"parameter": "I", "mode": "Equals", "threshold": 1e30}]}]}]}]})",
         "the threshold 1e+30 lies outside the range of an int"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::Parse("Broken", c.json);
            // Reached only when Parse accepts the graph. An exception of another type is not
            // caught below and fails the test by itself.
            ADD_FAILURE() << c.json;
        } catch (const base::ArgumentException& error) {
            const std::string text = error.what();
            // The message must name the graph as well as the fault, so that an error among many
            // loaded graphs can be traced to its source.
            EXPECT_NE(text.find("Animator graph 'Broken'"), std::string::npos) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

TEST_F(AnimatorTest, BindingFailsForWhatTheObjectLacks) {
    struct Case {
        const char* replace;
        const char* with;
        const char* message;
    };
    // Each case swaps one piece of the bot's graph for something that still parses but that the
    // object or the registry cannot supply, so the error can come only from binding.
    const std::vector<Case> cases = {
        {R"("behaviours": ["Trace"],
        "transitions": [ {"to": "Walk")",
         R"("behaviours": ["Ghost"],
        "transitions": [ {"to": "Walk")",
         "the behaviour 'Ghost'"},
        {R"("path": "Eyes")", R"("path": "Ears")", "'Ears'"},
        {R"("type": "Fader", "property": "alpha")", R"("type": "Sprite", "property": "alpha")", "type 'Sprite'"},
        {R"("type": "Fader", "property": "alpha")", R"("type": "Fader", "property": "beta")", "Fader.beta"},
        {R"({"property": "localPosition.x")", R"({"property": "localPosition.w")", "'localPosition.w'"},
        {R"("function": "OnStep")", R"("function": "OnJump")", "'OnJump'"},
    };
    for (const Case& c : cases) {
        std::string json = kBotGraph;
        const auto at = json.find(c.replace);
        // The piece must match the graph's text exactly, with its line breaks and indentation.
        // Editing kBotGraph can break that, and this reports it before a case tests an unchanged
        // graph.
        ASSERT_NE(at, std::string::npos) << c.replace;
        json.replace(at, std::string(c.replace).size(), c.with);
        const auto graph = AnimatorController::Parse("Bot", json);
        GameObject& bot = GameObject::Create("bot");
        bot.AddComponent<Fader>();
        GameObject::Create("Body", &bot.transform()).AddComponent<Fader>();
        GameObject::Create("Eyes", &bot.transform());
        Animator& animator = bot.AddComponent<Animator>();
        // Inactive before the graph is set, so that binding waits for Rebind and its exception is
        // thrown inside the try block.
        bot.SetActive(false);
        animator.SetRuntimeAnimatorController(Ref<AnimatorController>(graph.get()));
        try {
            animator.Rebind();
            ADD_FAILURE() << c.with;
        } catch (const base::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A failed binding must leave the animator uninitialized, not half bound.
        EXPECT_FALSE(animator.isInitialized());
        // The bot goes while the graph its animator refers to is still held by this iteration.
        Object::DestroyImmediate(&bot);
    }
}

// Runs one animator through a fixed script. Every step starts from the state the step before left
// behind, so a step cannot be moved or removed without new figures for those after it.
TEST_F(AnimatorTest, TransitionsTriggersExitTimesAndTheBehavioursOrder) {
    Animator& animator = MakeBot();
    ASSERT_TRUE(animator.isInitialized());
    struct Step {
        const char* what;
        std::function<void()> before;
        float dt;
        std::vector<std::string> trace;
    };
    // Idle has no clip, so its time counts in seconds. The walk's clip lasts 1 s and runs at Speed
    // 2, so 0.1 s adds 0.20 and 0.25 s adds 0.50. The bite's clip lasts 0.5 s, so 0.25 s adds
    // 0.50. In a transition without duration the new state enters before the old one exits. In a
    // timed one the new state enters at the start and the old one goes on updating until its exit
    // at the end.
    const std::vector<Step> steps = {
        {"first update enters the default state", [] {}, 0.0f, {"Idle.Enter(0.00, L0, #1)"}},
        {"nothing holds", [] {}, 0.1f, {"Idle.Update(0.10, L0, #1)"}},
        {"speed makes it walk at once",
         [&] { animator.SetFloat("Speed", 1.0f); },
         0.1f,
         {"Walk.Enter(0.00, L0, #1)", "Idle.Exit(0.20, L0, #1)"}},
        {"the speed parameter scales the time",
         [&] { animator.SetFloat("Speed", 2.0f); },
         0.1f,
         {"Walk.Update(0.20, L0, #1)"}},
        {"a trigger with a false bool waits",
         [&] {
             animator.SetTrigger("Bite");
             animator.SetBool("Calm", false);
         },
         0.1f,
         {"Walk.Update(0.40, L0, #1)"}},
        {"then fires from any state and starts a 0.5 s transition",
         [&] { animator.SetBool("Calm", true); },
         0.1f,
         {"Bite.Enter(0.00, L0, #1)", "Walk.Update(0.60, L0, #1)"}},
        {"the trigger was consumed; both states update",
         [] {},
         0.25f,
         {"Walk.Update(1.10, L0, #1)", "Bite.Update(0.50, L0, #1)"}},
        // The bite's clip is 0.5 s: the transition ends as its exit time comes.
        {"the transition ends and the exit time leads back to idle, whose behaviour kept its count",
         [] {},
         0.25f,
         {"Walk.Exit(1.60, L0, #1)", "Idle.Enter(0.00, L0, #2)", "Bite.Exit(1.00, L0, #1)"}},
        {"idle walks on at once", [] {}, 0.05f, {"Walk.Enter(0.00, L0, #2)", "Idle.Exit(0.05, L0, #2)"}},
    };
    for (const Step& step : steps) {
        step.before();
        // Update is called directly and no engine frame runs, so the time that passes is exactly
        // the step's dt.
        animator.Update(step.dt);
        // Take also empties the trace, so each comparison covers the lines of its own step.
        EXPECT_EQ(trace.Take(), step.trace) << step.what;
    }
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // No step sets Mood, so it still has the default given in the graph.
    EXPECT_EQ(animator.GetInteger("Mood"), 2);
    // The walk passed its step twice (to 1.6); the bite reached its end before it was left.
    EXPECT_EQ(fader->calls, (std::vector<std::string>{"OnStep(7)", "OnStep(7)", "OnBitten(done)"}));
    // What only the bite wrote keeps the pose of the last update it was applied in (halfway).
    EXPECT_NEAR(animator.transform().localScale().y, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, ATriggerReadsSetUntilATransitionConsumesIt) {
    Animator& animator = MakeBot();
    EXPECT_FALSE(animator.GetTrigger("Bite"));
    animator.SetTrigger("Bite");
    EXPECT_TRUE(animator.GetTrigger("Bite"));
    // A reset takes back a trigger that no transition has used yet.
    animator.ResetTrigger("Bite");
    EXPECT_FALSE(animator.GetTrigger("Bite"));
    animator.SetTrigger("Bite");
    animator.SetBool("Calm", true);
    animator.Update(0.1f);  // the bite's transition takes it
    // The transition lasts 0.5 s and 0.1 s has been asked for, so Idle is still the current state
    // and the bite is the next one. The trigger reads false already: it is consumed when the
    // transition starts, not when it ends.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle") && animator.IsInTransition(0));
    EXPECT_FALSE(animator.GetTrigger("Bite"));
    EXPECT_FALSE(animator.GetTrigger("Calm"));  // a bool is no trigger: logged, false
}

TEST_F(AnimatorTest, ClipsDriveTransformsFieldsSpritesActiveFlagsAndEvents) {
    Animator& animator = MakeBot();
    animator.SetFloat("Speed", 1.0f);
    // The last argument is a normalized time: the walk starts a quarter of the way through its 1 s
    // clip.
    animator.Play("Walk", 0, 0.25f);
    animator.Update(0.0f);  // Play and the clips, without advancing
    // The first update still enters the default state and then leaves it for the one played. With
    // Play the old state exits before the new one enters, the reverse of a transition's order.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"Idle.Enter(0.00, L0, #1)", "Idle.Exit(0.00, L0, #1)",
                                                      "Walk.Enter(0.25, L0, #1)"}));
    // At 0.25 the position curve from 0 to 2 gives 0.5 and the alpha curve from 1 to 0 gives 0.75.
    // The glowing curve gives 0.25, which is not above 0.5 and so reads false.
    EXPECT_NEAR(animator.transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body->alpha, 0.75f, 1e-4f);
    EXPECT_FALSE(body->glowing) << "a bool field is on above 0.5";
    EXPECT_EQ(body->sprite, "walk_0");
    EXPECT_TRUE(eyes->activeSelf());
    // The step event lies at 0.5, which the clip has not passed yet.
    EXPECT_TRUE(body->calls.empty() && fader->calls.empty());

    animator.Update(0.5f);  // to 0.75: past the step event and the sprite swap
    // At 0.75 the position is 2 × 0.75 = 1.5, the second sprite key (0.5) holds, glowing is above
    // one half, and the eyes' curve has dropped to 0.
    EXPECT_NEAR(animator.transform().localPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(body->sprite, "walk_1");
    EXPECT_TRUE(body->glowing);
    EXPECT_FALSE(eyes->activeSelf());
    // The event calls the operation on the animated object's own components.
    EXPECT_EQ(fader->calls, (std::vector<std::string>{"OnStep(7)"}));
    EXPECT_TRUE(body->calls.empty());

    animator.Update(2.0f);  // two more passes of the looping clip
    // The time goes from 0.75 to 2.75 and passes the event at 1.5 and 2.5, which makes three calls
    // with the first. The place within the clip is 0.75 again, so the position is unchanged.
    EXPECT_EQ(fader->calls.size(), 3u);
    EXPECT_NEAR(animator.transform().localPosition().x, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeAndLayersBlend) {
    h.WriteAsset("Animation/Blend.json", R"({
      "parameters": [],
      "layers": [ {"name": "Base", "states": [{"name": "A", "clip": "A", "behaviours": ["Trace"]},
                                              {"name": "B", "clip": "B", "behaviours": ["Trace"]}]},
                  {"name": "Over", "weight": 0.5, "states": [{"name": "Empty"}, {"name": "High", "clip": "High"}]} ],
      "clips": [ {"name": "A", "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]},
                 {"name": "B", "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 10], [1, 10]]}]},
                 {"name": "High", "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 20], [1, 20]]}]} ]
    })");
    GameObject& object = GameObject::Create("blend");
    Animator& animator = object.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animation/Blend"));
    // Enters the default states first, so that the fade has A to start from. The second layer's
    // default state has no clip and adds nothing, even at weight 0.5.
    animator.Update(0.0f);
    animator.CrossFade("B", 0.5f);
    animator.Update(0.0f);
    EXPECT_TRUE(animator.IsInTransition(0));
    // At the start of the fade B has no weight yet, so the position is A's 0.
    EXPECT_NEAR(object.transform().localPosition().x, 0.0f, 1e-4f);
    animator.Update(0.25f);
    // Halfway through, at 0.25 of 0.5 s, A's 0 and B's 10 weigh the same: 5.
    EXPECT_NEAR(object.transform().localPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("B"));
    animator.Update(0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(object.transform().localPosition().x, 10.0f, 1e-4f);

    // The second layer lays its value over the first by its weight.
    animator.Play("High", 1);
    animator.Update(0.0f);
    // The base layer gives 10 and High gives 20, at weight 0.5: 10 + (20 - 10) × 0.5 = 15. At
    // weight 0, set next, the base value stands alone.
    EXPECT_NEAR(object.transform().localPosition().x, 15.0f, 1e-4f);
    animator.SetLayerWeight(1, 0.0f);
    animator.Update(0.0f);
    EXPECT_NEAR(object.transform().localPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(animator.GetLayerIndex("Over"), 1);

    // Clears earlier entries so the warnings can be counted from nothing: one for the unknown
    // state, then a second for the unknown parameter. Neither call throws.
    h.ClearLog();
    animator.Play("Nowhere");
    EXPECT_EQ(h.LoggedMessages(LogType::Warning),
              (std::vector<std::string>{"Animator.GotoState: State could not be found"}));
    animator.SetFloat("Missing", 1.0f);
    EXPECT_EQ(h.LoggedMessages(LogType::Warning).size(), 2u);
}

TEST_F(AnimatorTest, CopiesParametersAndStatesToAnotherAnimator) {
    Animator& source = MakeBot("source");
    source.SetFloat("Speed", 1.0f);
    // This update enters Idle and goes on to Walk at once, since Speed is already above the
    // threshold. The next one moves the walk to 0.3.
    source.Update(0.0f);
    source.Update(0.3f);
    source.SetInteger("Mood", 5);
    Animator& copy = MakeBot("copy");
    // The copy settles in its own Idle first, so the state read later must have come from the
    // source.
    copy.Update(0.0f);
    copy.CopyStateFrom(source);
    // No time passes, so this writes the copied pose without moving the walk on. Speed has to be
    // copied along with the state: with the copy's own 0, the walk would go straight back to Idle.
    copy.Update(0.0f);
    EXPECT_TRUE(copy.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_NEAR(copy.GetCurrentAnimatorStateInfo(0).normalizedTime,
                source.GetCurrentAnimatorStateInfo(0).normalizedTime, 1e-5f);
    EXPECT_EQ(copy.GetInteger("Mood"), 5);
    EXPECT_NEAR(copy.transform().localPosition().x, source.transform().localPosition().x, 1e-5f);
}

// However far a frame moves a looping clip (a clip of a microsecond, a speed
// parameter of 1e9, one of NaN), the walk over its events is arithmetic: at
// most one call per event per pass the frame covers, and a cap per frame.
TEST_F(AnimatorTest, EventWalkIsBoundedPerFrame) {
    // A pass of this clip takes a microsecond, so a frame of 1/60 s covers about 16,667 of them,
    // and both events would fire in each without the cap.
    h.WriteAsset("Animation/Blink.json", R"({
      "layers": [ {"name": "Base", "states": [{"name": "Blink", "clip": "Blink"}]} ],
      "clips": [ {"name": "Blink", "length": 1e-6, "loop": true,
                  "events": [{"time": 0, "function": "OnStep"}, {"time": 1e-6, "function": "OnBitten"}]} ]
    })");
    GameObject& blinker = GameObject::Create("blinker");
    Fader& calls = blinker.AddComponent<Fader>();
    Animator& blink = blinker.AddComponent<Animator>();
    blink.SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animation/Blink"));
    ASSERT_TRUE(blink.isInitialized());
    for (int frame = 0; frame < 120; ++frame) blink.Update(1.0f / 60.0f);
    // Two events, each at the cap in every frame.
    EXPECT_EQ(calls.calls.size(), 2u * 120u * Animator::kMaxEventPassesPerFrame);

    Animator& animator = MakeBot();
    animator.SetFloat("Speed", 1.0f);
    animator.Update(0.0f);  // to Walk
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // At this speed a frame moves the 1 s walk by some 16.7 million passes. The walk has a single
    // event, so three frames give three times the cap.
    animator.SetFloat("Speed", 1e9f);
    for (int frame = 0; frame < 3; ++frame) animator.Update(1.0f / 60.0f);
    EXPECT_EQ(fader->calls.size(), 3u * Animator::kMaxEventPassesPerFrame);
    fader->calls.clear();
    animator.SetFloat("Speed", 1.0f);
    // Puts the walk back to a known time at a normal speed before the NaN arrives; the calls were
    // cleared for the same reason.
    animator.Play("Walk", 0, 0.0f);
    animator.Update(0.0f);
    animator.SetFloat("Speed", std::numeric_limits<float>::quiet_NaN());
    // At speed 1 these 0.75 s would pass the event at 0.5. With NaN no event fires, and since NaN
    // is not less than 0.1 the walk does not leave for Idle either.
    animator.Update(0.75f);
    EXPECT_TRUE(fader->calls.empty());
}

// The axes a frame gives of one vector reach the transform in one move;
// those no clip animates keep what the transform had.
TEST_F(AnimatorTest, AxesOfOneVectorMoveTheirTransformOnce) {
    h.WriteAsset("Animation/Squash.json", R"({
      "layers": [ {"name": "Base", "states": [{"name": "Squash", "clip": "Squash"}]} ],
      "clips": [ {"name": "Squash", "length": 1, "curves": [
          {"property": "localScale.x", "keys": [[0, 2], [1, 2]]},
          {"property": "localPosition.y", "keys": [[0, 5], [1, 5]]},
          {"property": "localScale.y", "keys": [[0, 3], [1, 3]]},
          {"path": "Body", "property": "localPosition.x", "keys": [[0, 9], [1, 9]]} ]} ]
    })");
    GameObject& bot = GameObject::Create("squash");
    GameObject& child = GameObject::Create("Body", &bot.transform());
    // Gives the axes no curve touches values of their own (scale z 4, position x 7, the child's y
    // 6), so an axis overwritten with a default would show.
    bot.transform().SetLocalScale({1.0f, 1.0f, 4.0f});
    bot.transform().SetLocalPosition({7.0f, 0.0f, 0.0f});
    child.transform().SetLocalPosition({0.0f, 6.0f, 0.0f});
    Animator& animator = bot.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animation/Squash"));

    // Counts the moves reported for each object. Scale and position of the root are one move each,
    // and each also moves the child, which adds one of its own: 2 and 3. If scale x and y were
    // written separately, the counts would be 3 and 4.
    std::map<std::string, int> moves;
    // Subscribed after the set-up above, so that only the moves made by the update are counted.
    const base::EventToken token =
        h.engine().objects().changes().on(ObjectChange::Moved).Add([&](GameObject& moved) { ++moves[moved.name()]; });
    animator.Update(0.25f);
    // The handler refers to the local map, which ends with this test before the fixture's engine
    // does, so it has to be taken off here.
    h.engine().objects().changes().on(ObjectChange::Moved).Remove(token);

    const auto axes = [](Vector3 v) { return std::vector<float>{v.x, v.y, v.z}; };
    // The curves hold constant values, so exact comparison works at any time in the clip: x and y
    // come from the keys, z from the set-up.
    EXPECT_EQ(axes(bot.transform().localScale()), (std::vector<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(axes(bot.transform().localPosition()), (std::vector<float>{7.0f, 5.0f, 0.0f}));
    EXPECT_EQ(axes(child.transform().localPosition()), (std::vector<float>{9.0f, 6.0f, 0.0f}));
    // The object's scale and position, each with its child; the child's own position.
    EXPECT_EQ(moves, (std::map<std::string, int>{{"squash", 2}, {"Body", 3}}));
}

// Lengths, speeds and loops are the graph's the animator plays: taken anew
// when it is given another graph or rebound.
TEST_F(AnimatorTest, StateFiguresFollowTheGraphPlayed) {
    h.WriteAsset("Animation/Slow.json", R"({
      "layers": [ {"name": "Base", "states": [{"name": "Run", "clip": "Run"}]} ],
      "clips": [ {"name": "Run", "length": 2, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [2, 2]]}]} ]
    })");
    h.WriteAsset("Animation/Fast.json", R"({
      "parameters": [ {"name": "Pace", "type": "float", "default": 3} ],
      "layers": [ {"name": "Base", "states": [{"name": "Run", "clip": "Run", "speed": 2, "speedParameter": "Pace"}]} ],
      "clips": [ {"name": "Run", "length": 0.5, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [0.5, 1]]}]} ]
    })");
    GameObject& runner = GameObject::Create("runner");
    Animator& animator = runner.AddComponent<Animator>();
    struct Step {
        const char* graph;
        float speed, normalizedTime, length;
        bool loop;
    };
    // Both graphs have a state "Run" in a layer "Base", so figures remembered by name would be
    // wrong after the switch. Going back to the slow graph checks that nothing of the fast one
    // stays.
    const Step steps[] = {
        {"Animation/Slow", 1.0f, 0.125f, 2.0f, true},
        {"Animation/Fast", 6.0f, 3.0f, 0.5f, false},  // 0.25 s at 2 × 3 of a 0.5 s clip
        {"Animation/Slow", 1.0f, 0.125f, 2.0f, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.graph);
        animator.SetRuntimeAnimatorController(Resources::Load<AnimatorController>(step.graph));
        animator.Update(0.0f);
        // In the slow graph 0.25 s of a 2 s clip is 0.125. The fast clip does not loop, and its
        // normalized time still runs past 1, to 3.
        animator.Update(0.25f);
        const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        EXPECT_FLOAT_EQ(info.speed, step.speed);
        EXPECT_FLOAT_EQ(info.normalizedTime, step.normalizedTime);
        // The length is the clip's own and is not divided by the speed: 0.5 even at speed 6.
        EXPECT_FLOAT_EQ(info.length, step.length);
        EXPECT_EQ(info.loop, step.loop);
    }
    animator.SetFloat("Pace", 5.0f);  // the slow graph has no such parameter: logged, nothing changes
    animator.SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animation/Fast"));
    // The speed is the state's own factor times the parameter: 2 × 1 = 2 here, and 2 × 3 = 6 once
    // Rebind has brought back the default of 3.
    animator.SetFloat("Pace", 1.0f);
    animator.Update(0.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).speed, 2.0f);
    animator.Rebind();  // back to the defaults
    animator.Update(0.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).speed, 6.0f);
}

TEST_F(AnimatorTest, EnabledAnimatorsRunInTheFrameAfterUpdate) {
    Animator& animator = MakeBot();
    // Shares the trace with the behaviours, so the script hooks of the frame and the animator's
    // entries land in one ordered list.
    auto& recorder = animator.gameObject().AddComponent<testing::Recorder>(trace, "bot");
    (void)recorder;
    // Drops whatever was written while the bot was being built, leaving the one frame to look at.
    trace.Clear();
    h.Step();
    const std::vector<std::string> frame = trace.Take();
    // Gives the place of an entry in the frame, or the size of the list when it is missing.
    const auto at = [&](const std::string& entry) {
        return std::find(frame.begin(), frame.end(), entry) - frame.begin();
    };
    // Needed before the comparisons: a missing Idle entry would get the list's size as its place,
    // and "after bot.Update" would then hold for nothing.
    ASSERT_LT(at("Idle.Enter(0.00, L0, #1)"), static_cast<long>(frame.size()));
    EXPECT_LT(at("bot.Update"), at("Idle.Enter(0.00, L0, #1)"));
    EXPECT_LT(at("Idle.Enter(0.00, L0, #1)"), at("bot.LateUpdate"));

    // Disabled, it stands still.
    animator.SetEnabled(false);
    // A disabled animator still takes parameters. The value waits through the three frames and
    // leads to Walk in the first frame after it is enabled again.
    animator.SetFloat("Speed", 1.0f);
    h.Step(3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator.SetEnabled(true);
    h.Step();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

}  // namespace
}  // namespace engine
