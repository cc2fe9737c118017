/*
 * Checks the process-wide observer list, the two singleton bases and the update event of
 * AppConfig. Observers are kept per event type in static state, so each test that adds one removes
 * it before returning; the callbacks capture locals by reference and would dangle in later tests.
 * The singleton tests create components in a headless engine and step it, because destruction and
 * scene loads are checked only after a frame has run.
 */
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/ambit/SingletonBehaviour.h"
#include "framework/ambit/SingletonComponent.h"
#include "framework/config/AppConfig.h"
#include "framework/observing/GlobalObserver.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quellix::testing {
namespace {

using Observing::GlobalObserver;
using Observing::Observable;

class PingEvent : public Observable {
public:
    explicit PingEvent(int n) : N(n) {}
    int N;
};
class OtherEvent : public Observable {};

// Registering a callback twice makes it run twice, in the order of registration, and one removal
// takes away one registration.
TEST(GlobalObserverTest, CallsInOrderTwiceForADuplicateAndRemovesTheLastOccurrence) {
    std::vector<std::string> calls;
    const GlobalObserver::Callback<PingEvent> a = [&](const PingEvent& e) {
        calls.push_back("a" + std::to_string(e.N));
    };
    const GlobalObserver::Callback<PingEvent> b = [&](const PingEvent&) { calls.push_back("b"); };
    GlobalObserver::AddObserver<PingEvent>(a);
    GlobalObserver::AddObserver<PingEvent>(b);
    GlobalObserver::AddObserver<PingEvent>(a);
    GlobalObserver::NotifyObservers(PingEvent(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a1"}));

    calls.clear();
    // Of a, b, a the last goes, leaving a, b. Had the first gone, the next notification would
    // record b before a2.
    GlobalObserver::RemoveObserver<PingEvent>(a);                          // the last one
    GlobalObserver::RemoveObserver<OtherEvent>([](const OtherEvent&) {});  // absent: nothing
    GlobalObserver::NotifyObservers(OtherEvent());
    GlobalObserver::NotifyObservers(PingEvent(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));
    // One registration of each is left, and both write to the local calls vector.
    GlobalObserver::RemoveObserver<PingEvent>(a);
    GlobalObserver::RemoveObserver<PingEvent>(b);
}

// Adding an observer from inside a callback must not disturb the pass under way: lateOne misses
// the first notification and hears the second.
TEST(GlobalObserverTest, ChangesDuringANotificationApplyFromTheNextOne) {
    int late = 0;
    const GlobalObserver::Callback<PingEvent> lateOne = [&](const PingEvent&) { ++late; };
    std::vector<GlobalObserver::Callback<PingEvent>> added;
    const GlobalObserver::Callback<PingEvent> adder = [&](const PingEvent&) {
        // Limits the adding to the first notification. Otherwise the second would register lateOne
        // again, and the single removal at the end would leave one behind.
        if (added.empty()) {
            added.push_back(lateOne);
            GlobalObserver::AddObserver<PingEvent>(lateOne);
        }
    };
    GlobalObserver::AddObserver<PingEvent>(adder);
    GlobalObserver::NotifyObservers(PingEvent(0));
    EXPECT_EQ(late, 0);
    GlobalObserver::NotifyObservers(PingEvent(0));
    EXPECT_EQ(late, 1);
    GlobalObserver::RemoveObserver<PingEvent>(adder);
    GlobalObserver::RemoveObserver<PingEvent>(lateOne);
}

// Counts its initialisation hook, so the tests can tell that it ran once for an instance.
class Manager : public Ambit::SingletonBehaviour<Manager> {
public:
    int initialised = 0;

protected:
    void OnSingletonInitialised() override { ++initialised; }
};

TEST(SingletonBehaviourTest, ASecondComponentDestroysItsOwnObject) {
    engine::testing::HeadlessEngine h;
    engine::Ref<Manager> first;
    engine::Ref<Manager> second;
    h.AddScene("Start", [&](engine::Scene) {
        // Both are made in the same scene callback, so the order of creation decides: the first
        // stays the instance, the second loses its whole object.
        first = &engine::GameObject::Create("first").AddComponent<Manager>();
        second = &engine::GameObject::Create("second").AddComponent<Manager>();
    });
    h.Launch();
    h.Step();
    EXPECT_TRUE(first);
    // A Ref tests false once its object is destroyed, which is how the loss of the second is seen.
    EXPECT_FALSE(second);
    EXPECT_EQ(&Manager::Instance(), first.get());
    EXPECT_EQ(first->initialised, 1);
}

TEST(SingletonBehaviourTest, WithoutOneInstanceMakesItsNamedObjectAndLooksAgainAfterDestruction) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    Manager& made = Manager::Instance();
    // The name is the prefix "SGL+_" followed by the full type name; SingletonComponent uses
    // "SGL_" without the plus sign.
    EXPECT_EQ(made.gameObject().name(), "SGL+_Quellix.testing.(anonymous namespace).Manager");
    EXPECT_EQ(&Manager::Instance(), &made);
    EXPECT_EQ(made.initialised, 1);

    engine::Object::Destroy(&made.gameObject());
    h.Step();
    // Current only looks and may give null, whereas Instance makes an object when there is none.
    EXPECT_EQ(Manager::Current(), nullptr);
    EXPECT_NE(&Manager::Instance(), nullptr);
}

class Registry : public SingletonComponent<Registry> {
public:
    int awoke = 0;

protected:
    void OnAwake() override { ++awoke; }
};

TEST(SingletonComponentTest, TheMadeInstanceIsNamedPlainlyKeepsItsObjectAcrossLoadsAndASecondGoes) {
    engine::testing::HeadlessEngine h;
    h.AddScene("Start");
    h.AddScene("Next");
    h.Launch();
    Registry& made = Registry::Instance();
    EXPECT_EQ(made.gameObject().name(), "SGL_Quellix.testing.(anonymous namespace).Registry");
    // Here the instance already exists when a second component is added; after one step the
    // newcomer is gone and the first is untouched.
    engine::Ref<Registry> second = &engine::GameObject::Create("second").AddComponent<Registry>();
    h.Step();
    EXPECT_FALSE(second);
    engine::SceneManager::LoadScene("Next");
    h.Step();
    // The same address after the load shows that the object survived it. Its count of 1 below
    // shows that neither the rival nor the load woke it again.
    ASSERT_EQ(&Registry::Instance(), &made) << "kept across the load";
    EXPECT_EQ(made.awoke, 1);
}

TEST(AppConfigTest, NotifyingPublishesItsOwnUpdateEventNamingTheConfiguration) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    const engine::Ref<AppConfig> config = engine::ScriptableObject::CreateInstance<AppConfig>();
    // Stores addresses, not copies, because the test is about identity: both notifications must
    // pass the one event object that UpdatedEvent returns.
    std::vector<const Observing::ConfigUpdatedEvent*> heard;
    const GlobalObserver::Callback<Observing::ConfigUpdatedEvent> listener =
        [&](const Observing::ConfigUpdatedEvent& e) {
            EXPECT_EQ(e.Config.get(), config.get());
            heard.push_back(&e);
        };
    GlobalObserver::AddObserver(listener);
    config->NotifyObservers();
    config->NotifyObservers();
    GlobalObserver::RemoveObserver(listener);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], heard[1]) << "made once";
    EXPECT_EQ(heard[0], &config->UpdatedEvent());
}

}  // namespace
}  // namespace Quellix::testing
