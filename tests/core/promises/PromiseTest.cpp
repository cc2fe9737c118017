/*
 * Settles string promises by direct calls and checks the state, value and error they end with,
 * then checks when their callbacks fire. Settling and delivery are separate steps: a settling call
 * changes the state at once, while callbacks already added wait for the next `MoveNext`. The tests
 * call that step by hand, except the last one, which leaves it to the global routine runner and
 * steps the engine's frames instead.
 */
#include "core/promises/Promise.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/diagnostics/MultiException.h"
#include "core/scene/ActiveScene.h"
#include "engine/resources/ScriptableObject.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using P = Promise<std::string>;

// Each call makes a new exception object, and `exception_ptr` equality compares objects, not
// texts. Two calls with the same text therefore give unequal errors.
std::exception_ptr Error(const char* text) { return std::make_exception_ptr(std::runtime_error(text)); }

TEST(Promise, Transitions) {
    struct Case {
        const char* name;
        std::function<void(P&)> settle;
        PromiseState state;
        std::string value;
    };
    // `Maybe` stores a value without settling. After a success, a later value or failure changes
    // nothing, but `Forget` still moves it to Forgotten. `Fail` overrides Forgotten, and a failed
    // promise stays failed when `Complete` follows.
    const Case cases[] = {
        {"maybe keeps pending", [](P& p) { p.Maybe("v"); }, PromiseState::Pending, "v"},
        {"complete", [](P& p) { p.Maybe("v").Complete(); }, PromiseState::Succeeded, "v"},
        {"maybe after complete", [](P& p) { p.Maybe("v").Complete().Maybe("w"); }, PromiseState::Succeeded, "v"},
        {"fail after success stays", [](P& p) { p.Complete().Fail().FailWith("x").FailWith(Error("e")); },
         PromiseState::Succeeded, ""},
        {"fail with value", [](P& p) { p.FailWith("body"); }, PromiseState::Failed, "body"},
        {"forget after success", [](P& p) { p.Complete().Forget(); }, PromiseState::Forgotten, ""},
        {"fail after forget", [](P& p) { p.Forget().Fail(); }, PromiseState::Failed, ""},
        {"complete after fail", [](P& p) { p.Fail().Complete(); }, PromiseState::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P promise(true);
        c.settle(promise);
        EXPECT_EQ(promise.State(), c.state);
        EXPECT_EQ(promise.Value(), c.value);
    }
    P chained(true);
    // Kept in a variable so that the same object can be passed twice. The repeat and the null
    // pointer after it both leave the stored error as it was.
    const auto first = Error("first");
    chained.FailWith(first).FailWith(first).FailWith(std::exception_ptr());
    EXPECT_EQ(chained.Exception(), first);  // the same error is not chained with itself
    // A different error does not replace the first: the two are combined, so rethrowing now raises
    // a `MultiException`.
    chained.FailWith(Error("second"));
    EXPECT_THROW(std::rethrow_exception(chained.Exception()), MultiException);
    EXPECT_EQ(P::SucceedOnArrival("x")->ToString(), "Promise<string>(Succeeded): \"x\"");
}

TEST(Promise, CallbacksWaitForTheStepAndRunInOrder) {
    auto promise = P::Make(true);
    std::vector<std::string> calls;
    promise->AddSucceeded([&](const std::string& v) { calls.push_back("s1 " + v); });
    // The returned token is what `RemoveSucceeded` needs. Taking out the middle of three callbacks
    // also shows that the others keep their order.
    const auto removed = promise->AddSucceeded([&](const std::string&) { calls.push_back("gone"); });
    promise->AddSucceeded([&](const std::string& v) { calls.push_back("s2 " + v); });
    promise->AddCompleted([&] { calls.push_back("done"); });
    promise->RemoveSucceeded(removed);
    // True means the promise wants another step, false that it is finished. Stepping a pending
    // promise runs no callback.
    EXPECT_TRUE(promise->MoveNext());  // pending
    promise->Maybe("v").Complete();
    EXPECT_TRUE(calls.empty());  // not before the step
    EXPECT_FALSE(promise->MoveNext());
    EXPECT_EQ(calls, (std::vector<std::string>{"s1 v", "s2 v", "done"}));
    EXPECT_FALSE(promise->MoveNext());  // delivered once
    EXPECT_EQ(calls.size(), 3u);

    // After completion callbacks run at once; success ones only on success.
    promise->AddSucceeded([&](const std::string&) { calls.push_back("late success"); });
    promise->AddCompleted([&] { calls.push_back("late done"); });
    auto failed = P::Make(true);
    failed->Fail();
    // This promise has failed but is never stepped, so the check covers just the moment of adding:
    // a success callback added to a failed promise is not run on the spot.
    failed->AddSucceeded([&](const std::string&) { calls.push_back("never"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"s1 v", "s2 v", "done", "late success", "late done"}));

    // The failure callback gets the error; forgotten promises only complete.
    std::exception_ptr seen;
    P reported(true);
    reported.Reset();  // installs the default failure callback; no asset: silent
    auto forgotten = P::Make(true);
    bool completed = false;
    forgotten->AddCompleted([&] { completed = true; });
    // `seen` is assigned here and nowhere else, so its staying null proves that the success
    // callback was skipped.
    forgotten->AddSucceeded([&](const std::string&) { seen = Error("no"); });
    forgotten->Forget();
    EXPECT_FALSE(forgotten->MoveNext());
    EXPECT_TRUE(completed);
    EXPECT_FALSE(seen);
}

TEST(Promise, ARaisingSuccessCallbackFailsThePromiseAndStillCompletes) {
    auto promise = P::Make(true);
    bool completed = false;
    bool second = false;
    // The throw happens inside `MoveNext`, after the state was already Succeeded. It turns the
    // state to Failed and skips the remaining success callbacks, but the completion callback still
    // runs and nothing escapes to whoever steps the promise.
    promise->AddSucceeded([](const std::string&) { throw std::runtime_error("handler broke"); });
    promise->AddSucceeded([&](const std::string&) { second = true; });
    promise->AddCompleted([&] { completed = true; });
    promise->Maybe("v").Complete();
    EXPECT_NO_THROW(EXPECT_FALSE(promise->MoveNext()));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(second);
    EXPECT_EQ(promise->State(), PromiseState::Failed);
    EXPECT_FALSE(promise->IsSucceeded());
}

TEST(Promise, DeliveredByTheGlobalRunner) {
    // The quitting flag is static and can be left set by an engine from an earlier test; the
    // runner refuses routines while it is set.
    ActiveScene::SetQuitting(false);
    engine::testing::HeadlessEngine h;
    ActiveScene::RegisterActiveSceneListener();
    h.Launch();
    h.Step(2);  // the runner is installed
    auto promise = P::Make(true);
    std::string key = "ignored";
    std::vector<std::string> calls;
    promise->AddCompleted([&] { calls.push_back(promise->IsSucceeded() ? "ok" : "failed"); });
    // The key is an output: its old text is overwritten with a generated one of 32 characters,
    // which then finds the routine in the runner.
    promise->AwaitRoutine(key);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_TRUE(ActiveScene::Routines().IsRunning(key));
    // A frame passes while the promise is pending, so its routine has to survive a step before the
    // failure arrives.
    h.Step();
    promise->FailWith("reply");
    EXPECT_TRUE(calls.empty());
    h.Step();
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
    EXPECT_FALSE(ActiveScene::Routines().IsRunning(key));

    // Reused after a reset.
    promise->Reset();
    // The reset takes back both the Failed state and the stored "reply", so the same object can be
    // settled again.
    EXPECT_EQ(promise->State(), PromiseState::Pending);
    EXPECT_EQ(promise->Value(), "");
}

}  // namespace
}  // namespace Quellix::Ostrel
