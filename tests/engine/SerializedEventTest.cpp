// The serialisable event: persistent calls set as data run first, in their
// order, with their argument modes; then the run-time listeners. Calls to a
// destroyed target or an unknown method are skipped and logged.

#include "engine/events/SerializedEvent.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Where the methods of Door write their calls. They are invoked by name and cannot be handed a
// list, so a test must point this at its own vector before a Door method runs.
std::vector<std::string>* calls = nullptr;

class Door : public Component {
public:
    void Open() { calls->push_back(name() + ".Open"); }
    // Goes through int so that 3.0f reads as "3"; to_string on a float would write "3.000000".
    void SetSpeed(float speed) { calls->push_back(name() + ".SetSpeed " + std::to_string(static_cast<int>(speed))); }
    void Label(const std::string& text) { calls->push_back(name() + ".Label " + text); }
};

// Registers the methods while the program's globals are initialised, before a test runs. Calls are
// stored by name, so a name that is not registered here counts as unknown. The returned true
// merely gives the constant a value.
const bool registered = [] {
    EventMethods::Register<Door>("Open", &Door::Open);
    EventMethods::Register<Door>("SetSpeed", &Door::SetSpeed);
    EventMethods::Register<Door>("Label", &Door::Label);
    return true;
}();

// Builds one call as data. The state keeps its default, and the argument may be left out for modes
// that do not use a stored one.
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
    // EventDefined passes on the argument of Invoke, so Label receives "hi", while SetSpeed gets
    // the stored 3.0f whatever the event carries.
    event.persistentCalls = {
        CallTo(front, "Open", PersistentCall::Mode::Void),
        CallTo(back, "SetSpeed", PersistentCall::Mode::Float, 3.0f),
        CallTo(front, "Label", PersistentCall::Mode::EventDefined),
        CallTo(back, "Missing", PersistentCall::Mode::Void),
    };
    // Its method exists and its target is alive, so nothing but the Off state can hold it back. It
    // is skipped silently: the one warning counted below comes from "Missing".
    PersistentCall off = CallTo(back, "Open", PersistentCall::Mode::Void);
    off.state = PersistentCall::State::Off;
    event.persistentCalls.push_back(off);
    const base::EventToken token = event.AddListener([&seen](const std::string& text) { seen.push_back("runtime " + text); });

    event.Invoke("hi");
    EXPECT_EQ(seen, (std::vector<std::string>{"front.Open", "back.SetSpeed 3", "front.Label hi", "runtime hi"}));
    EXPECT_EQ(h.LoggedMessages(LogType::Warning).size(), 1u) << "the unknown method";

    seen.clear();
    event.RemoveListener(token);
    // Two of the five calls point at front and become dead.
    Object::DestroyImmediate(&front.gameObject());
    event.Invoke("again");
    EXPECT_EQ(seen, (std::vector<std::string>{"back.SetSpeed 3"})) << "the destroyed target's calls are skipped";
    // Skipping does not remove a call: dead, unknown and switched-off ones all still count.
    EXPECT_EQ(event.GetPersistentEventCount(), 5);
    // The vector ends with this test, so the pointer must not outlive it.
    calls = nullptr;
}

}  // namespace
}  // namespace engine
