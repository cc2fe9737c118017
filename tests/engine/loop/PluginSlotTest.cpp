// A slot's plug-ins: order, and what a run does with plug-ins added or removed by its own calls.

#include "engine/loop/PluginSlot.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Each case runs the slot twice. The first run shows what the change does to the run in progress,
// the second what it leaves behind.
TEST(PluginSlotTest, ChangesMadeByAPlugInDuringARunTakeEffectAsTheRunAllows) {
    struct Case {
        const char* change;
        // Given the slot, the log of calls and the tokens of plug-ins a, b and c (added in that order),
        // what plug-in a does in the first run only.
        std::function<void(PluginSlot&, std::vector<std::string>&, std::vector<base::EventToken>&)> byFirst;
        std::vector<std::string> firstRun;
        std::vector<std::string> secondRun;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"adds one: it runs from the next run",
         [](PluginSlot& slot, std::vector<std::string>& log, std::vector<base::EventToken>&) {
             // The slot keeps this callback after byFirst has returned. That works because log
             // refers to the caller's vector, not to a local of this function.
             slot.Add([&log] { log.push_back("added"); });
         },
         {"a", "b", "c"},
         {"a", "b", "c", "added"}},
        {"removes a later one: not called, even now",
         [](PluginSlot& slot, std::vector<std::string>&, std::vector<base::EventToken>& tokens) {
             // Index 1 is b. All three tokens are present by now, since Run is called only after
             // the last Add.
             EXPECT_TRUE(slot.Remove(tokens[1]));
         },
         {"a", "c"},
         {"a", "c"}},
        {"removes itself: its call ends, the others run",
         [](PluginSlot& slot, std::vector<std::string>& log, std::vector<base::EventToken>& tokens) {
             EXPECT_TRUE(slot.Remove(tokens[0]));
             // Logged after the removal, to show that the callback and what it captured stay
             // usable until the call returns.
             log.push_back("a still running");
         },
         {"a", "a still running", "b", "c"},
         {"b", "c"}},
        {"clears the slot: none after it runs",
         [](PluginSlot& slot, std::vector<std::string>&, std::vector<base::EventToken>&) { slot.Clear(); },
         {"a"},
         {}},
    };
    testing::HeadlessEngine h;
    for (const Case& c : cases) {
        // Slot, log and tokens are new for each case, so one case's changes cannot reach the next;
        // only the engine is shared.
        PluginSlot slot(h.engine().log());
        std::vector<std::string> log;
        std::vector<base::EventToken> tokens;
        bool first = true;
        tokens.push_back(slot.Add([&] {
            log.push_back("a");
            // The exchange reads the flag and clears it in one step, so the change is made in the
            // first run only. The second test is needed for "nothing", as calling an empty
            // std::function throws.
            if (std::exchange(first, false) && c.byFirst) c.byFirst(slot, log, tokens);
        }));
        tokens.push_back(slot.Add([&log] { log.push_back("b"); }));
        tokens.push_back(slot.Add([&log] { log.push_back("c"); }));
        slot.Run();
        EXPECT_EQ(log, c.firstRun) << c.change;
        log.clear();
        slot.Run();
        EXPECT_EQ(log, c.secondRun) << c.change;
        EXPECT_EQ(slot.Count(), c.secondRun.size()) << c.change;  // each plug-in left writes one line
    }
}

TEST(PluginSlotTest, TokensNameOnePlugInOfTheirSlotOnce) {
    testing::HeadlessEngine h;
    PluginSlot slot(h.engine().log());
    int calls = 0;
    const base::EventToken token = slot.Add([&calls] { ++calls; });
    // Neither a default token nor a number that Add did not return may remove anything.
    EXPECT_FALSE(slot.Remove(base::EventToken()));
    EXPECT_FALSE(slot.Remove(base::EventToken(token.Value() + 1)));
    EXPECT_TRUE(slot.Remove(token));
    // A token is spent once its plug-in is gone, so the second removal reports false.
    EXPECT_FALSE(slot.Remove(token));
    slot.Run();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(slot.Empty());
}

}  // namespace
}  // namespace engine
