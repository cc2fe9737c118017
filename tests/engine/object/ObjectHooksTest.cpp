// The contact and visibility hooks: sent to the components of one object
// that override them, in component order, disabled ones included; a
// throwing hook is logged and the others still run; hooks may destroy
// components under the send.

#include "engine/object/GameObject.h"
#include "engine/object/ObjectHooks.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Trace;

// The physics layer defines the contact types; here only their identity
// travels, so stand-ins of any type do (never read through the reference).
struct FakeContact {
    // The value plays no part in the checks; they compare the address of the whole object.
    int id = 0;
};
// The cast keeps the address, so the pointer a component records can be compared with that of the
// contact sent.
const Collision2D& AsCollision(const FakeContact& contact) { return reinterpret_cast<const Collision2D&>(contact); }
Collider2D& AsCollider(FakeContact& contact) { return reinterpret_cast<Collider2D&>(contact); }

// Overrides all eight hooks and passes each through Note, so the trace shows who was called, by
// which hook and in what order, as in "a.TriggerStay".
class Contacts : public Component {
public:
    Contacts(Trace& trace, std::string label) : trace_(trace), label_(std::move(label)) {}
    // Run by the collision enter hook alone, as its last act; left empty, it does nothing.
    std::function<void()> onEnter;
    // Address of the argument of the latest hook. A visibility hook has no argument and sets it
    // back to null.
    const void* last = nullptr;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", &c, onEnter); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", &c); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", &c); }
    void OnTriggerEnter2D(Collider2D& c) override { Note("TriggerEnter", &c); }
    void OnTriggerStay2D(Collider2D& c) override { Note("TriggerStay", &c); }
    void OnTriggerExit2D(Collider2D& c) override { Note("TriggerExit", &c); }
    void OnBecameVisible() override { Note("BecameVisible", nullptr); }
    void OnBecameInvisible() override { Note("BecameInvisible", nullptr); }

private:
    // The trace entry and last are written before then runs, because then may destroy this very
    // component.
    void Note(const char* hook, const void* what, const std::function<void()>& then = {}) {
        trace_.Add(label_ + "." + hook);
        last = what;
        if (then) then();
    }
    Trace& trace_;
    std::string label_;
};

// Overrides one hook only, and fails in it.
class FailingTrigger : public Component {
protected:
    // The exception leaves the hook, so the send has to catch it per component if those further
    // down are to get their call.
    void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("trigger failed"); }
};

// Overrides no hook, so a send passes over it and it does not make its object a listener.
class Quiet : public Component {};

class ObjectHooksTest : public ::testing::Test {
protected:
    ObjectHooksTest() { h.Launch(); }

    // Declared before the engine and therefore destroyed after it, since the components keep a
    // reference to it.
    Trace trace;
    HeadlessEngine h;
};

TEST_F(ObjectHooksTest, EachHookReachesTheOverridingComponentsInComponentOrder) {
    GameObject& object = GameObject::Create("o");
    object.AddComponent<Quiet>();
    Contacts& a = object.AddComponent<Contacts>(trace, "a");
    // Sits between a and b, so its throw would cut b off if the send stopped at the first failure.
    // It overrides trigger enter only and so throws in just one of the sends below.
    object.AddComponent<FailingTrigger>();
    Contacts& b = object.AddComponent<Contacts>(trace, "b");
    // The enabled flag does not gate these hooks: b is still expected in each result.
    b.SetEnabled(false);
    FakeContact contact{7};

    struct Case {
        const char* hook;
        std::function<void()> send;
    };
    const std::vector<Case> cases = {
        {"CollisionEnter", [&] { SendCollisionEnter2D(object, AsCollision(contact)); }},
        {"CollisionStay", [&] { SendCollisionStay2D(object, AsCollision(contact)); }},
        {"CollisionExit", [&] { SendCollisionExit2D(object, AsCollision(contact)); }},
        {"TriggerEnter", [&] { SendTriggerEnter2D(object, AsCollider(contact)); }},
        {"TriggerStay", [&] { SendTriggerStay2D(object, AsCollider(contact)); }},
        {"TriggerExit", [&] { SendTriggerExit2D(object, AsCollider(contact)); }},
        {"BecameVisible", [&] { SendBecameVisible(object); }},
        {"BecameInvisible", [&] { SendBecameInvisible(object); }},
    };
    for (const Case& c : cases) {
        c.send();
        // Take empties the trace, so each case sees only its own two entries; for CollisionStay
        // these are "a.CollisionStay" and "b.CollisionStay".
        EXPECT_EQ(trace.Take(), (std::vector<std::string>{std::string("a.") + c.hook, std::string("b.") + c.hook}))
            << c.hook << ": the disabled component gets it too";
    }
    // The last case was BecameInvisible, whose null replaced the contact address noted by the six
    // contact hooks.
    EXPECT_EQ(a.last, nullptr);
    EXPECT_EQ(h.LoggedMessages(LogType::Exception), (std::vector<std::string>{"std::exception: trigger failed"}))
        << "the failing component sat between a and b, and b still got its call";
    // The log entry's context is the component that threw, not the object it belongs to.
    EXPECT_EQ(h.logged().back().context.get(), object.GetComponent<FailingTrigger>());

    // Sent once more because the visibility hooks at the end of the table wiped the recorded
    // address.
    SendTriggerStay2D(object, AsCollider(contact));
    EXPECT_EQ(b.last, &contact) << "the hook gets what the sender gave";
}

TEST_F(ObjectHooksTest, OnlyListeningObjectsThatAreActiveGetThem) {
    GameObject& quiet = GameObject::Create("quiet");
    quiet.AddComponent<Quiet>();
    quiet.AddComponent<FailingTrigger>();
    // What counts is which hooks are overridden, not that components exist: FailingTrigger makes
    // the object listen for trigger enter and nothing else.
    EXPECT_FALSE(ListensTo(quiet, ObjectHook::CollisionEnter2D));
    EXPECT_TRUE(ListensTo(quiet, ObjectHook::TriggerEnter2D));

    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Contacts>(trace, "c");
    // The child's own active flag stays set; its parent's state alone silences it.
    parent.SetActive(false);
    FakeContact contact;
    SendCollisionEnter2D(child, AsCollision(contact));
    EXPECT_TRUE(trace.entries().empty()) << "an object inactive in the hierarchy gets no contacts";
    parent.SetActive(true);
    SendCollisionEnter2D(child, AsCollision(contact));
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"c.CollisionEnter"}));
}

TEST_F(ObjectHooksTest, AHookMayDestroyComponentsAndTheObjectDuringTheSend) {
    GameObject& object = GameObject::Create("o");
    Contacts& a = object.AddComponent<Contacts>(trace, "a");
    Contacts& b = object.AddComponent<Contacts>(trace, "b");
    object.AddComponent<Contacts>(trace, "c");
    // b is destroyed while the send is still going through the components, so b has to be skipped
    // and c, which follows it, still reached.
    a.onEnter = [&b] { Object::DestroyImmediate(&b); };
    FakeContact contact;
    SendCollisionEnter2D(object, AsCollision(contact));
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"a.CollisionEnter", "c.CollisionEnter"}));

    // With b gone the object holds a and c. This time a's hook removes the whole object, so c,
    // alive when the send began, must not be called.
    a.onEnter = [&object] { Object::DestroyImmediate(&object); };
    SendCollisionEnter2D(object, AsCollision(contact));
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"a.CollisionEnter"}))
        << "once the object is gone its other components get nothing";
}

}  // namespace
}  // namespace engine
