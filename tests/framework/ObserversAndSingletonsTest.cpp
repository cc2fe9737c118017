#include "engine/object/GameObject.h"
#include "framework/ambit/SingletonBehaviour.h"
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

TEST(GlobalObserverTest, CallsInOrderTwiceForADuplicateAndRemovesTheLastOccurrence) {
    std::vector<std::string> calls;
    const GlobalObserver::Callback<PingEvent> a = [&](const PingEvent& e) { calls.push_back("a" + std::to_string(e.N)); };
    const GlobalObserver::Callback<PingEvent> b = [&](const PingEvent&) { calls.push_back("b"); };
    GlobalObserver::AddObserver<PingEvent>(a);
    GlobalObserver::AddObserver<PingEvent>(b);
    GlobalObserver::AddObserver<PingEvent>(a);
    GlobalObserver::NotifyObservers(PingEvent(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a1"}));

    calls.clear();
    GlobalObserver::RemoveObserver<PingEvent>(a);  // the last one
    GlobalObserver::RemoveObserver<OtherEvent>([](const OtherEvent&) {});  // absent: nothing
    GlobalObserver::NotifyObservers(OtherEvent());
    GlobalObserver::NotifyObservers(PingEvent(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));
    GlobalObserver::RemoveObserver<PingEvent>(a);
    GlobalObserver::RemoveObserver<PingEvent>(b);
}

TEST(GlobalObserverTest, ChangesDuringANotificationApplyFromTheNextOne) {
    int late = 0;
    const GlobalObserver::Callback<PingEvent> lateOne = [&](const PingEvent&) { ++late; };
    std::vector<GlobalObserver::Callback<PingEvent>> added;
    const GlobalObserver::Callback<PingEvent> adder = [&](const PingEvent&) {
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
        first = &engine::GameObject::Create("first").AddComponent<Manager>();
        second = &engine::GameObject::Create("second").AddComponent<Manager>();
    });
    h.Launch();
    h.Step();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(&Manager::Instance(), first.get());
    EXPECT_EQ(first->initialised, 1);
}

TEST(SingletonBehaviourTest, WithoutOneInstanceMakesItsNamedObjectAndLooksAgainAfterDestruction) {
    engine::testing::HeadlessEngine h;
    h.Launch();
    Manager& made = Manager::Instance();
    EXPECT_EQ(made.gameObject().name(), "SGL+_Quellix.testing.(anonymous namespace).Manager");
    EXPECT_EQ(&Manager::Instance(), &made);
    EXPECT_EQ(made.initialised, 1);

    engine::Object::Destroy(&made.gameObject());
    h.Step();
    EXPECT_EQ(Manager::Current(), nullptr);
    EXPECT_NE(&Manager::Instance(), nullptr);
}

}  // namespace
}  // namespace Quellix::testing
