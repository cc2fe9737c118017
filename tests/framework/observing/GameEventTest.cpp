/*
 * Checks events that call their registered listeners, and variables whose value can be shared
 * through a reference. Listeners write to a trace owned by the test, so the order of calls can be
 * compared after each raise. One test registers plain listeners by hand, while another lets a
 * component register itself when its scene starts and leave when it is disabled. The remaining
 * tests read values through references and turn JSON values into text. Each test has its own
 * headless engine, constructed before any asset is created.
 */
#include "engine/object/GameObject.h"
#include "framework/observing/GameEvent.h"
#include "framework/observing/Variables.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quellix::testing {
namespace {

using Trace = std::vector<std::string>;

class Named : public IGameEventListener {
public:
    Named(Trace& trace, std::string name, GameEvent* unregisterFrom = nullptr)
        : trace_(trace), name_(std::move(name)), unregisterFrom_(unregisterFrom) {}
    void OnEventRaised(engine::Object*) override {
        trace_.push_back(name_);
        // Leaves while Raise is still going through the listeners, so the event has to cope with
        // its list changing during the call.
        if (unregisterFrom_ != nullptr) unregisterFrom_->Unregister(this);
    }

private:
    Trace& trace_;
    std::string name_;
    GameEvent* unregisterFrom_;
};

TEST(GameEventTest, ListenersRunLastRegisteredFirstAndMayLeaveDuringTheRaise) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    const engine::Ref<GameEvent> event = engine::ScriptableObject::CreateInstance<GameEvent>();
    Trace trace;
    Named a(trace, "a");
    Named leaving(trace, "leaving", event.get());
    Named b(trace, "b");
    event->Register(&a);
    // A null listener is accepted and ignored; the trace below shows only the three real ones.
    event->Register(nullptr);
    event->Register(&leaving);
    event->Register(&b);
    event->Raise();
    EXPECT_EQ(trace, (Trace{"b", "leaving", "a"}));
    trace.clear();
    event->Unregister(&b);
    event->Unregister(&b);  // absent: nothing
    // The first raise already removed leaving, and b has gone since, so a is the only one left.
    event->Raise();
    EXPECT_EQ(trace, (Trace{"a"}));
}

TEST(GameEventTest, AListenerComponentIsWiredWhileEnabled) {
    engine::testing::HeadlessEngine h;
    engine::Ref<GameEvent> event;
    engine::Ref<GameEventListener> listener;
    Trace trace;
    h.AddScene("Start", [&](engine::Scene) {
        event = engine::ScriptableObject::CreateInstance<GameEvent>();
        auto& component = engine::GameObject::Create("listener").AddComponent<GameEventListener>();
        auto info = std::make_unique<GameEventInfo>();
        info->Event = event;
        // Compares the argument with the event to show that what is given to Raise reaches the
        // responses, which run in list order.
        info->Response = {[&](engine::Object* arg) { trace.push_back(arg == event.get() ? "first: event" : "first"); },
                          [&](engine::Object*) { trace.push_back("second"); }};
        // An empty entry must be skipped, so one listener is counted below and the real entry sits
        // at index 1.
        component.GameEvents.push_back(nullptr);
        component.GameEvents.push_back(std::move(info));
        listener = &component;
    });
    h.Launch();
    ASSERT_EQ(event->Listeners().size(), 1u);
    // The test never set SceneObject; the component filled it in with its own object.
    EXPECT_EQ(listener->GameEvents[1]->SceneObject.get(), &listener->gameObject());
    event->Raise(event.get());
    EXPECT_EQ(trace, (Trace{"first: event", "second"}));

    listener->SetEnabled(false);
    EXPECT_TRUE(event->Listeners().empty());
}

TEST(VariableReferenceTest, AConstantOrTheSharedVariable) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    const StringReference text("udid");
    EXPECT_TRUE(text.UseConstant);
    EXPECT_EQ(text.ToString(), "udid");

    const engine::Ref<Int32Variable> shared = engine::ScriptableObject::CreateInstance<Int32Variable>();
    shared->Value = 7;
    VariableReference<std::int32_t, Int32Variable> reference;
    reference.ConstantValue = 3;
    EXPECT_EQ(static_cast<std::int32_t>(reference), 3);
    reference.UseConstant = false;
    reference.Variable = shared;
    EXPECT_EQ(reference.Value(), 7);
}

// Only a missing value at the top becomes "{}"; a null inside an array stays null.
TEST(ObjectVariableTest, TheTextFormIsTheValuesJsonOrEmptyObjectForNone) {
    using engine::json::Node;
    const struct {
        Node value;
        const char* text;
    } cases[] = {
        {Node(), "{}"},
        {Node::object(), "{}"},
        {Node::parse(R"({"b":[1,2.5,true,null],"a":"x"})"), R"({"b":[1,2.5,true,null],"a":"x"})"},  // keeps key order
        {Node::array(), "[]"},
        {Node("caf\xc3"), "\"caf\xef\xbf\xbd\""},  // broken UTF-8 is replaced, not thrown
    };
    engine::testing::HeadlessEngine h;
    h.Launch();
    for (const auto& c : cases) {
        const engine::Ref<ObjectVariable> variable = engine::ScriptableObject::CreateInstance<ObjectVariable>();
        variable->Value = c.value;
        EXPECT_EQ(variable->ToString(), c.text);
    }
}

}  // namespace
}  // namespace Quellix::testing
