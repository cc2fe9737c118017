/*
 * Checks the life cycle of ComponentBase with a probe that logs its hooks: Initialize and Destroy
 * must alternate, and a destroyed component may be initialized again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "game/sim/components/ComponentBase.h"
#include "tests/support/SimTestOwner.h"

namespace {

using Vornak::Game::SinglePlayer::ComponentBase;
using Vornak::Game::SinglePlayer::test::TestOwner;

class Probe final : public ComponentBase {
public:
    using ComponentBase::ComponentBase;
    std::vector<std::string> calls;

protected:
    void OnInitialize() override { calls.push_back("init"); }
    void OnDestroy() override { calls.push_back("destroy"); }
};

// Takes a member pointer so that one helper serves both operations. Other exception types pass
// through and fail the test.
std::string MessageOf(void (ComponentBase::*operation)(), ComponentBase& component) {
    try {
        (component.*operation)();
    } catch (const base::InvalidOperationException& e) {
        return e.Message();
    }
    return "no error";
}

TEST(ComponentBase, InitialisesAndTearsDownOnceEachAndMayStartAgain) {
    TestOwner owner;
    Probe probe(owner);
    EXPECT_EQ(&probe.Owner(), &owner);
    // A component that was never initialized gives the same message as one destroyed twice.
    EXPECT_EQ(MessageOf(&ComponentBase::Destroy, probe), "Component cannot be destroyed twice");

    probe.Initialize();
    EXPECT_TRUE(probe.IsInitialized());
    EXPECT_EQ(MessageOf(&ComponentBase::Initialize, probe), "Component cannot be initialized twice");
    EXPECT_TRUE(probe.IsInitialized());

    probe.Destroy();
    EXPECT_FALSE(probe.IsInitialized());
    EXPECT_EQ(MessageOf(&ComponentBase::Destroy, probe), "Component cannot be destroyed twice");

    probe.Initialize();
    // Three entries for six calls: the refused ones never reached a hook.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"init", "destroy", "init"}));
}

}  // namespace
