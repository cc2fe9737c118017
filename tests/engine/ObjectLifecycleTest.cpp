// Objects and components: hooks on creation, activation and enabling,
// override detection, deferred and immediate destruction with Ref reading
// as none, instance ids.

#include "engine/loop/FrameLoop.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectChanges.h"
#include "engine/object/ObjectSystem.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Recorder;
using testing::Trace;

// Overrides no hook, so the frame loop should not list it for one.
class Plain : public Component {};

// Counts its updates. The override is private on purpose of the test below: detection must work
// whatever the access of the override.
class OnlyUpdate : public Component {
public:
    int updates = 0;

private:
    void Update() override { ++updates; }
};

class Throwing : public Component {
protected:
    void Update() override { throw std::runtime_error("update failed"); }
};

// Returns the trace without the entries that contain part. "Fixed" drops the fixed updates, whose
// number in a frame depends on the time step; "Update" drops Update, LateUpdate and FixedUpdate
// alike.
std::vector<std::string> Without(std::vector<std::string> trace, std::string_view part) {
    std::erase_if(trace, [part](const std::string& entry) { return entry.find(part) != std::string::npos; });
    return trace;
}

class ObjectLifecycleTest : public ::testing::Test {
protected:
    ObjectLifecycleTest() { h.Launch(); }

    // Declared before h and so destroyed after it: hooks that run while the engine is torn down
    // still have a trace to write to.
    Trace trace;
    HeadlessEngine h;
};

TEST_F(ObjectLifecycleTest, HooksOnAddingActivatingAndEnabling) {
    GameObject& object = GameObject::Create("o");
    Recorder& r = object.AddComponent<Recorder>(trace, "r");
    // The object is active, so Awake and OnEnable have run by the time AddComponent returns. Start
    // waits for the first frame.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"})) << "inside AddComponent";
    EXPECT_TRUE(r.isActiveAndEnabled());
    h.Step(2);
    // Two frames: Start comes once, ahead of the first Update, and each frame then runs Update
    // before LateUpdate.
    EXPECT_EQ(Without(trace.Take(), "Fixed"),
              (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));

    r.SetEnabled(false);
    EXPECT_FALSE(r.isActiveAndEnabled());
    // A whole frame passes while r is disabled. The trace below shows that it gets no update of
    // any kind in it.
    h.Step();
    r.SetEnabled(true);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable"})) << "no Start again";

    GameObject& sleeping = GameObject::Create("sleeping");
    sleeping.SetActive(false);
    Recorder& late = sleeping.AddComponent<Recorder>(trace, "late");
    Recorder& off = sleeping.AddComponent<Recorder>(trace, "off");
    // Disabled before its object was ever active, so there is no OnEnable to undo and no OnDisable
    // is recorded.
    off.SetEnabled(false);
    EXPECT_TRUE(trace.Take().empty()) << "nothing wakes on an inactive object";
    sleeping.SetActive(true);
    // Activation finishes one component before it turns to the next: late gets Awake and OnEnable
    // before off gets its Awake.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable", "off.Awake"}))
        << "a disabled component wakes but is not enabled";
    EXPECT_FALSE(off.isActiveAndEnabled());
    EXPECT_TRUE(late.isActiveAndEnabled());
}

TEST_F(ObjectLifecycleTest, DeactivatingAParentReachesTheWholeHierarchy) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
    parent.AddComponent<Recorder>(trace, "p");
    child.AddComponent<Recorder>(trace, "c");
    grandchild.AddComponent<Recorder>(trace, "g");
    // Drops the Awake and OnEnable entries of the setup, so the next Take holds just what
    // SetActive causes.
    trace.Clear();

    parent.SetActive(false);
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // activeSelf is the object's own switch and stays true; activeInHierarchy also needs the
    // parents to be active.
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    // The child is already inactive through its parent, so switching it off sends no second
    // OnDisable. What changes is its own switch, which holds it back when the parent returns.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(trace.Take(), std::vector<std::string>{"p.OnEnable"}) << "the inactive child keeps its subtree asleep";
    child.SetActive(true);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(ObjectLifecycleTest, OnlyComponentsThatOverrideAHookAreCalledForIt) {
    GameObject& object = GameObject::Create("o");
    object.AddComponent<Plain>();
    OnlyUpdate& counting = object.AddComponent<OnlyUpdate>();
    const FrameLoop& loop = h.engine().loop();
    // Both components are enabled, but just OnlyUpdate overrides Update, so the list holds one
    // entry and the other two lists none.
    EXPECT_EQ(loop.listed(ListedHook::Update), 1u);
    EXPECT_EQ(loop.listed(ListedHook::FixedUpdate), 0u);
    EXPECT_EQ(loop.listed(ListedHook::LateUpdate), 0u);
    h.Step(3);
    EXPECT_EQ(counting.updates, 3) << "a private override counts";
    counting.SetEnabled(false);
    // Disabling takes the component off the list at once, without a frame in between.
    EXPECT_EQ(loop.listed(ListedHook::Update), 0u);
}

TEST_F(ObjectLifecycleTest, AThrowingHookIsLoggedAndTheOthersGoOn) {
    GameObject& object = GameObject::Create("o");
    Throwing& bad = object.AddComponent<Throwing>();
    OnlyUpdate& good = object.AddComponent<OnlyUpdate>();
    // The throwing component was added first, so good is updated only if the loop goes on past the
    // exception. Two frames also show that a component which threw is called again in the next
    // one.
    h.Step(2);
    EXPECT_EQ(good.updates, 2);
    ASSERT_EQ(h.LoggedMessages(LogType::Exception),
              (std::vector<std::string>{"std::exception: update failed", "std::exception: update failed"}));
    // The logged exception carries the component that threw as its context.
    EXPECT_EQ(h.logged().back().context.get(), &bad);
}

TEST_F(ObjectLifecycleTest, DestructionWaitsForTheEndOfTheFrameAndRefsThenReadNone) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Recorder& p = parent.AddComponent<Recorder>(trace, "p");
    child.AddComponent<Recorder>(trace, "c");
    const Ref<GameObject> parentRef = parent;
    // Taken from the child, which is never passed to Destroy itself, to show that its components
    // die with the parent.
    const Ref<Recorder> childRef = child.GetComponent<Recorder>();
    // Read now, because the object can no longer be asked for its id after the frame below.
    const int id = parent.GetInstanceID();
    h.Step();
    trace.Clear();

    p.onUpdate = [&parent](Recorder&) { Object::Destroy(&parent); };
    h.Step();
    // Destroy only marks the object, so parent and child still get the rest of Update and
    // LateUpdate. At the end OnDisable goes through the whole hierarchy before the first
    // OnDestroy, parent first in both passes.
    EXPECT_EQ(Without(trace.Take(), "Fixed"),
              (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                        "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}))
        << "the rest of the frame runs; the hooks come at its end";
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(parentRef.instanceId(), id) << "the id stays";
    // Access through a dead Ref throws rather than reaching the destroyed object, whereas get()
    // returns null and lets the caller test for it.
    EXPECT_THROW(static_cast<void>(parentRef->name()), base::NullReferenceException);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(ObjectLifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject& object = GameObject::Create("o");
    Recorder& r = object.AddComponent<Recorder>(trace, "r");
    object.AddComponent<Plain>();
    const Ref<Recorder> ref = r;
    trace.Clear();
    // Requested before the component has seen a frame. It still lives through the next one, so
    // Start runs before OnDisable and OnDestroy.
    Object::Destroy(&r);
    EXPECT_TRUE(ref) << "alive until the end of the frame";
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Without(trace.Take(), "Update"), (std::vector<std::string>{"r.Start", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(object.componentCount(), 2) << "the transform and Plain";
    EXPECT_NE(object.GetComponent<Plain>(), nullptr);
}

TEST_F(ObjectLifecycleTest, ImmediateAndDelayedDestruction) {
    GameObject& now = GameObject::Create("now");
    now.AddComponent<Recorder>(trace, "now");
    const Ref<GameObject> nowRef = now;
    trace.Clear();
    Object::DestroyImmediate(&now);
    // Both hooks have run when DestroyImmediate returns; no frame is stepped here.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"now.OnDisable", "now.OnDestroy"}));
    EXPECT_FALSE(nowRef);

    GameObject& later = GameObject::Create("later");
    const Ref<GameObject> laterRef = later;
    Object::Destroy(&later, 0.05f);  // 1/60 s frames: gone at the end of the third
    h.Step(2);
    EXPECT_TRUE(laterRef);
    h.Step();
    EXPECT_FALSE(laterRef);

    // Null is accepted, and so is the pointer of a Ref whose object is gone, because get() then
    // returns null as well.
    Object::Destroy(nullptr);
    Object::Destroy(laterRef.get());
    h.Step();
}

// Destroyed together at the end of a frame, siblings leave their list in one
// pass; the hooks of the later ones still see the earlier ones gone.
TEST_F(ObjectLifecycleTest, SiblingsDestroyedInOneFrameReadAsGoneOneByOne) {
    GameObject& parent = GameObject::Create("parent");
    std::vector<GameObject*> children;
    for (const char* name : {"a", "b", "c", "kept"}) {
        GameObject& child = GameObject::Create(name, &parent.transform());
        // Each child reports its view of the parent while its own OnDestroy runs, for example "b
        // sees 3: b c kept, kept at 2". The count, the walk by index, Find and the sibling index
        // are all asked, since they must agree in the middle of the pass. The parent outlives
        // these children, so holding it by reference works.
        child.AddComponent<Recorder>(trace, name).onDestroy = [&parent, this](Recorder& self) {
            const Transform& p = parent.transform();
            std::string seen = self.name() + " sees " + std::to_string(p.childCount()) + ":";
            for (int i = 0; i < p.childCount(); ++i) seen += " " + p.GetChild(i).gameObject().name();
            const Transform* kept = p.Find("kept");
            seen += kept != nullptr ? ", kept at " + std::to_string(kept->GetSiblingIndex()) : ", no kept";
            seen += p.Find("a") != nullptr ? ", a found" : "";
            trace.Add(seen);
        };
        children.push_back(&child);
    }
    GameObject& rootA = GameObject::Create("rootA");
    GameObject& rootB = GameObject::Create("rootB");
    // Does the same for the scene's root list, by count alone.
    rootB.AddComponent<Recorder>(trace, "rootB").onDestroy = [this](Recorder&) {
        trace.Add("roots " + std::to_string(SceneManager::GetActiveScene().rootCount()));
    };
    // Lets the new objects start first, so that Start entries stay out of the trace compared
    // below.
    h.Step();
    int childrenReports = 0;
    // Counts just the notifications about parent. Added after the children were attached, so their
    // creation is not counted.
    h.engine().objects().changes().on(ObjectChange::Children).Add([&childrenReports, &parent](GameObject& object) {
        if (&object == &parent) ++childrenReports;
    });
    trace.Clear();

    for (int i = 0; i < 3; ++i) Object::Destroy(children[static_cast<std::size_t>(i)]);
    Object::Destroy(&rootA);
    Object::Destroy(&rootB);
    h.Step();
    // Leaves the OnDestroy entries and the reports that the callbacks added.
    const std::vector<std::string> seen = Without(Without(Without(trace.Take(), "Update"), "OnDisable"), "Fixed");
    // An object still counts in its own OnDestroy and is gone for the next one: a sees 4, b sees
    // 3, c sees 2, and the index of kept falls from 3 to 1. Find("a") succeeds in a's own hook
    // alone. Of the roots parent, rootA and rootB, the last still sees 2, because rootA has gone.
    EXPECT_EQ(seen, (std::vector<std::string>{"a.OnDestroy", "a sees 4: a b c kept, kept at 3, a found", "b.OnDestroy",
                                              "b sees 3: b c kept, kept at 2", "c.OnDestroy",
                                              "c sees 2: c kept, kept at 1", "rootB.OnDestroy", "roots 2"}));
    ASSERT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(parent.transform().GetChild(0).gameObject().name(), "kept");
    EXPECT_EQ(parent.transform().GetChild(0).GetSiblingIndex(), 0);
    EXPECT_EQ(childrenReports, 1) << "one change of the parent's children for the whole pass";
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(ObjectLifecycleTest, AHookMayDestroyItsOwnComponentAtOnceAndTheWalkGoesOn) {
    GameObject& object = GameObject::Create("o");
    // Inactive while it is set up, so the callback on first is in place before its OnEnable runs.
    object.SetActive(false);
    Recorder& first = object.AddComponent<Recorder>(trace, "first");
    object.AddComponent<Recorder>(trace, "second");
    // Removes the component from its object while SetActive is walking that object's components.
    // The walk must neither skip second nor touch first again.
    first.onEnable = [](Recorder& self) { Object::DestroyImmediate(&self); };
    object.SetActive(true);
    // The destruction hooks of first come inside its OnEnable, before second is woken.
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"first.Awake", "first.OnEnable", "first.OnDisable",
                                                      "first.OnDestroy", "second.Awake", "second.OnEnable"}));
    EXPECT_EQ(object.componentCount(), 2) << "the transform and second";

    // The object is active now, so these two wake at once. The step after them gets Start out of
    // the way.
    Recorder& third = object.AddComponent<Recorder>(trace, "third");
    Recorder& fourth = object.AddComponent<Recorder>(trace, "fourth");
    h.Step();
    trace.Clear();
    // Destroys the whole object during the Update walk, while fourth is still waiting for its
    // turn.
    third.onUpdate = [](Recorder& self) { Object::DestroyImmediate(&self.gameObject()); };
    // The trace expected below has no fourth.Update, so this callback should not come to run; were
    // it called, the check would still demand a dead component.
    fourth.onUpdate = [](Recorder& self) { EXPECT_FALSE(self.alive()); };
    h.Step();
    // second comes earlier in the walk and has had its Update. Nobody gets a LateUpdate, as the
    // object is gone before that phase.
    EXPECT_EQ(Without(trace.Take(), "Fixed"),
              (std::vector<std::string>{"second.Update", "third.Update", "second.OnDisable", "third.OnDisable",
                                        "fourth.OnDisable", "second.OnDestroy", "third.OnDestroy", "fourth.OnDestroy"}))
        << "the destroyed object's other components get no Update after it";
}

TEST_F(ObjectLifecycleTest, ComponentsMadeDuringAFrameStartInTheNext) {
    GameObject& spawner = GameObject::Create("spawner");
    Recorder& s = spawner.AddComponent<Recorder>(trace, "s");
    s.onUpdate = [this](Recorder&) {
        // The frame count limits the spawning to one frame; without it each Update would add
        // another object.
        if (Time::frameCount() == 1) GameObject::Create("new").AddComponent<Recorder>(trace, "n");
    };
    trace.Clear();
    h.Step(2);
    // n wakes inside Create and AddComponent, in the middle of s.Update, but gets neither Update
    // nor LateUpdate in that frame. It first takes part in the next one, where its Start comes
    // before the Update of s.
    EXPECT_EQ(Without(trace.Take(), "Fixed"),
              (std::vector<std::string>{"s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate", "n.Start",
                                        "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(ObjectLifecycleTest, RuntimeObjectsCountTheirIdsDown) {
    GameObject& a = GameObject::Create("a");
    Plain& c = a.AddComponent<Plain>();
    GameObject& b = GameObject::Create("b");
    EXPECT_LT(a.GetInstanceID(), 0);
    // Ids fall by one for each object made. If a had -100, its transform would have -101, the
    // Plain component -102 and b -103.
    EXPECT_EQ(a.transform().GetInstanceID(), a.GetInstanceID() - 1) << "its transform is made with it";
    EXPECT_EQ(c.GetInstanceID(), a.GetInstanceID() - 2);
    EXPECT_EQ(b.GetInstanceID(), a.GetInstanceID() - 3);
    EXPECT_EQ(c.name(), "a") << "a component's name is its object's";
}

}  // namespace
}  // namespace engine
