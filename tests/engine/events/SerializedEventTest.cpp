// The serialisable event: persistent calls set as data run first, in their
// order, with their argument modes; then the run-time listeners. Calls to a
// destroyed target or an unknown method are skipped and logged. Calls read
// from a data asset's JSON, events of several arguments, clones.

#include "engine/events/SerializedEvent.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// The log that Door and Counter write to. The event system calls their methods by name, so they
// have no other way to reach a test's local vector. It must point at a live vector before any
// event is invoked, since the methods dereference it without a check.
std::vector<std::string>* calls = nullptr;

class Door : public Component {
public:
    void Open() { calls->push_back(name() + ".Open"); }
    // Cut to an int so that the log reads "3" and not the "3.000000" of std::to_string.
    void SetSpeed(float speed) { calls->push_back(name() + ".SetSpeed " + std::to_string(static_cast<int>(speed))); }
    void Label(const std::string& text) { calls->push_back(name() + ".Label " + text); }
};

// Runs during static initialisation, so the names are known before the first test starts. The bool
// only gives the lambda something to initialise, and the test asserts it. A method left out here
// counts as unknown to a persistent call, even if the class has it.
const bool registered = [] {
    EventMethods::Register<Door>("Open", &Door::Open);
    EventMethods::Register<Door>("SetSpeed", &Door::SetSpeed);
    EventMethods::Register<Door>("Label", &Door::Label);
    return true;
}();

// Fills in a call as data would. The argument stays empty for the modes that need no stored one:
// Void passes nothing and EventDefined passes what Invoke was given.
PersistentCall CallTo(Object& target, std::string method, PersistentCall::Mode mode,
                      EventMethods::Argument argument = {}) {
    PersistentCall call;
    call.target = Ref<Object>(&target);
    call.methodName = std::move(method);
    call.mode = mode;
    call.argument = std::move(argument);
    return call;
}

TEST(SerializedEventTest, PersistentCallsRunBeforeRuntimeListenersWithTheirArguments) {
    ASSERT_TRUE(registered);
    std::vector<std::string> seen;
    calls = &seen;
    HeadlessEngine h;
    h.Launch();
    Door& front = GameObject::Create("front").AddComponent<Door>();
    Door& back = GameObject::Create("back").AddComponent<Door>();

    SerializedEvent<std::string> event;
    // One call for each outcome: Void drops the event's text, Float passes its stored 3,
    // EventDefined passes "hi" on, and Missing was never registered, so it adds a warning and no
    // entry.
    event.persistentCalls = {
        CallTo(front, "Open", PersistentCall::Mode::Void),
        CallTo(back, "SetSpeed", PersistentCall::Mode::Float, 3.0f),
        CallTo(front, "Label", PersistentCall::Mode::EventDefined),
        CallTo(back, "Missing", PersistentCall::Mode::Void),
    };
    // Target and method are both valid, so only the Off state can keep "back.Open" out of the log.
    // Being switched off is no error either: the single warning below belongs to Missing.
    PersistentCall off = CallTo(back, "Open", PersistentCall::Mode::Void);
    off.state = PersistentCall::State::Off;
    event.persistentCalls.push_back(off);
    const base::EventToken token =
        event.AddListener([&seen](const std::string& text) { seen.push_back("runtime " + text); });

    event.Invoke("hi");
    EXPECT_EQ(seen, (std::vector<std::string>{"front.Open", "back.SetSpeed 3", "front.Label hi", "runtime hi"}));
    EXPECT_EQ(h.LoggedMessages(LogType::Warning).size(), 1u) << "the unknown method";

    seen.clear();
    event.RemoveListener(token);
    // Destroys the component along with its game object at once, so both calls to front have a
    // dead target at the next Invoke, while the SetSpeed call on back still runs.
    Object::DestroyImmediate(&front.gameObject());
    event.Invoke("again");
    EXPECT_EQ(seen, (std::vector<std::string>{"back.SetSpeed 3"})) << "the destroyed target's calls are skipped";
    // Skipping removes nothing: the two calls to the destroyed door, SetSpeed, Missing and the
    // switched-off Open still make 5.
    EXPECT_EQ(event.GetPersistentEventCount(), 5);
    // The vector is about to go out of scope, and the pointer must not outlive it.
    calls = nullptr;
}

// What the calls of an asset act on; Add is overloaded, so the call's mode picks the method.
class Counter : public ScriptableObject {
public:
    void Reset() { calls->push_back("Reset"); }
    void AddInt(int n) { calls->push_back("Add int " + std::to_string(n)); }
    // Written in tenths, so 2.5 becomes "25/10": the fraction is proved to arrive without relying
    // on how floats are printed.
    void AddFloat(float x) { calls->push_back("Add float " + std::to_string(static_cast<int>(x * 10)) + "/10"); }
    void Rename(const std::string& text) { calls->push_back("Rename " + text); }
    void Flag(bool on) { calls->push_back(on ? "Flag on" : "Flag off"); }
    // A null reference is logged as "none", so a target that failed to resolve would show in the
    // comparison instead of crashing.
    void Point(Ref<Object> at) { calls->push_back("Point " + (at ? at->name() : std::string("none"))); }
    // Its four parameters match SerializedEvent<int, std::string, float, bool> exactly. An event
    // with any other argument list cannot reach it in EventDefined mode.
    void Hit(int damage, const std::string& by, float force, bool critical) {
        calls->push_back("Hit " + std::to_string(damage) + " " + by + " " + std::to_string(static_cast<int>(force)) +
                         (critical ? " critical" : ""));
    }
};
VORNAK_FIELDS(Counter)

const bool counterRegistered = [] {
    EventMethods::Register<Counter>("Reset", &Counter::Reset);
    // Both overloads go under one name. A stored int reaches AddInt and a stored float AddFloat,
    // while an EventDefined call goes by the event's own argument, which makes it AddInt for an
    // int event.
    EventMethods::Register<Counter>("Add", &Counter::AddInt);
    EventMethods::Register<Counter>("Add", &Counter::AddFloat);
    EventMethods::Register<Counter>("Rename", &Counter::Rename);
    EventMethods::Register<Counter>("Flag", &Counter::Flag);
    EventMethods::Register<Counter>("Point", &Counter::Point);
    EventMethods::Register<Counter>("Hit", &Counter::Hit);
    return true;
}();

// An event type of its own with a switch, as the core library's events are.
class PressEvent : public SerializedEvent<int> {
public:
    // False by default, so a true after loading can only have come from the asset.
    bool enabled = false;
};
// Naming the base keeps persistentCalls in the same JSON object as enabled, as the asset below
// writes them.
VORNAK_FIELDS_DERIVED(PressEvent, SerializedEvent<int>, enabled)

class Button : public ScriptableObject {
public:
    PressEvent onPress;
};
VORNAK_FIELDS(Button, onPress)

class SerializedEventAssetTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so seen can already be pointed at. The names
    // registered here are those the assets give in "$type", so they have to be known before a test
    // loads one.
    SerializedEventAssetTest() {
        calls = &seen;
        h.engine().resources().types().Register<Counter>("Counter");
        h.engine().resources().types().Register<Button>("Button");
        h.WriteAsset("Counter.asset", R"({"$type":"Counter"})");
        h.Launch();
        // A template made in code that adds nothing to its object. It lets a Point call in the
        // JSON name something that has no asset file.
        Resources::RegisterTemplate("Marker", [](GameObject&) {});
    }
    // The body runs before the members are destroyed, so the pointer is cleared while the vector
    // still exists.
    ~SerializedEventAssetTest() override { calls = nullptr; }

    // Declared ahead of the engine and therefore destroyed after it.
    std::vector<std::string> seen;
    HeadlessEngine h;
};

TEST_F(SerializedEventAssetTest, CallsReadFromAnAssetRunWithTheirModesAndSurviveAClone) {
    ASSERT_TRUE(counterRegistered);
    // The modes are stored as numbers: 0 passes the event's argument, 1 passes none, and 2 to 6
    // pass a stored object, int, float, string or bool. State 0 switches a call off. Renumbering
    // the enums would change what existing assets do.
    h.WriteAsset("Button.asset", R"({"$type":"Button","onPress":{"enabled":true,"persistentCalls":[
        {"target":"Counter","methodName":"Reset","mode":1},
        {"target":"Counter","methodName":"Add","mode":3,"argument":5},
        {"target":"Counter","methodName":"Add","mode":4,"argument":2.5},
        {"target":"Counter","methodName":"Rename","mode":5,"argument":"gold"},
        {"target":"Counter","methodName":"Flag","mode":6,"argument":true},
        {"target":"Counter","methodName":"Point","mode":2,"argument":"Marker"},
        {"target":"Counter","methodName":"Point","mode":2,"argument":"Counter"},
        {"target":"Counter","methodName":"Add","mode":0},
        {"target":"Counter","methodName":"Reset","mode":1,"state":0}]}})");
    // Eight entries for nine calls, since the last Reset is switched off. The Add in mode 0 has no
    // stored argument and takes the 7 given to Invoke.
    const std::vector<std::string> expected{"Reset",   "Add int 5",    "Add float 25/10", "Rename gold",
                                            "Flag on", "Point Marker", "Point Counter",   "Add int 7"};

    const Ref<Button> button = Resources::Load<Button>("Button");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->onPress.enabled) << "the derived event's own field";
    ASSERT_EQ(button->onPress.GetPersistentEventCount(), 9);
    button->onPress.AddListener([this](int n) { seen.push_back("runtime " + std::to_string(n)); });
    button->onPress.Invoke(7);
    std::vector<std::string> withListener = expected;
    withListener.push_back("runtime 7");
    EXPECT_EQ(seen, withListener);

    seen.clear();
    const Ref<Button> clone = ScriptableObject::Instantiate(*button);
    ASSERT_TRUE(clone);
    clone->onPress.Invoke(7);
    EXPECT_EQ(seen, expected) << "the clone has the same calls on the same targets, and no run-time listener";
    // Comparing pointers shows that cloning copies the reference to the Counter and not the
    // Counter itself.
    EXPECT_EQ(clone->onPress.persistentCalls[0].target.get(), button->onPress.persistentCalls[0].target.get());
    EXPECT_TRUE(h.LoggedMessages(LogType::Warning).empty());
    EXPECT_TRUE(h.LoggedMessages(LogType::Error).empty());
}

TEST_F(SerializedEventAssetTest, CallsWithoutTargetOrMethodAreSkippedWithAWarning) {
    // Five of the six calls fail: two targets do not resolve, Explode is not registered, Flag
    // takes a bool but is asked for with an int, and Hit needs four arguments where the event has
    // one. The good call comes last, so it runs only if no failure ends the loop.
    h.WriteAsset("Broken.asset", R"({"$type":"Button","onPress":{"persistentCalls":[
        {"target":"Missing/Thing","methodName":"Reset","mode":1},
        {"target":"","methodName":"Reset","mode":1},
        {"target":"Counter","methodName":"Explode","mode":1},
        {"target":"Counter","methodName":"Flag","mode":3,"argument":1},
        {"target":"Counter","methodName":"Hit","mode":0},
        {"target":"Counter","methodName":"Reset","mode":1}]}})");
    const Ref<Button> button = Resources::Load<Button>("Broken");
    ASSERT_TRUE(button);
    button->onPress.Invoke(1);
    EXPECT_EQ(seen, std::vector<std::string>{"Reset"}) << "the rest still run";
    const std::vector<std::string> warnings = h.LoggedMessages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 5u);
    // In the order of the failing calls. The size check above keeps the index inside this array,
    // and each warning has to quote its method's name.
    const char* const methods[] = {"Reset", "Reset", "Explode", "Flag", "Hit"};
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_NE(warnings[i].find(std::string("'") + methods[i] + "'"), std::string::npos) << warnings[i];
    }
    EXPECT_TRUE(h.LoggedMessages(LogType::Error).empty()) << "a missing target is not a broken asset";
}

TEST_F(SerializedEventAssetTest, EventDefinedCallsPassEveryArgumentOfTheEvent) {
    const Ref<Counter> counter = Resources::Load<Counter>("Counter");
    ASSERT_TRUE(counter);
    PersistentCall hit;
    hit.target = counter;
    hit.methodName = "Hit";
    hit.mode = PersistentCall::Mode::EventDefined;
    // Copied after the target is set, so both calls act on the same Counter.
    PersistentCall rename = hit;
    rename.methodName = "Rename";
    rename.mode = PersistentCall::Mode::String;
    // String mode passes this stored text and ignores all four of the event's arguments, so "bat"
    // never reaches Rename.
    rename.argument = std::string("fixed");

    SerializedEvent<int, std::string, float, bool> four;
    four.persistentCalls = {hit, rename};
    four.AddListener(
        [this](int d, const std::string& by, float, bool) { seen.push_back("runtime " + std::to_string(d) + by); });
    four.Invoke(12, "bat", 3.0f, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"Hit 12 bat 3 critical", "Rename fixed", "runtime 12bat"}));

    seen.clear();
    SerializedEvent<int, std::string> two;
    // The same call that worked above. Its mode now offers only an int and a string, which fits no
    // method registered as Hit.
    two.persistentCalls = {hit};
    two.Invoke(1, "x");
    EXPECT_TRUE(seen.empty()) << "a method of other parameters is not called";
    // The count covers the whole test, so it also shows that the event with four arguments logged
    // no warning.
    EXPECT_EQ(h.LoggedMessages(LogType::Warning).size(), 1u);
}

}  // namespace
}  // namespace engine
