/*
 * Starts routines on a `RoutineRunner` under text keys, generated guids, object contracts or no
 * key, and checks which ones are counted, found, halted or refused. Finished routines append their
 * names to `ran`, so its content shows both whether and in what order they ended. Time moves by
 * engine frames through `h.Step`, but a routine with a delay of 0 ends inside the call that starts
 * it. The quitting flag is static and shared between tests, so the fixture resets it on both
 * sides.
 */
#include "core/routines/RoutineRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log/Qonsole.h"
#include "core/routines/DelayedRoutine.h"
#include "core/scene/ActiveScene.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ScriptableObject.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using engine::LogType;

class RoutineRunnerTest : public ::testing::Test {
protected:
    RoutineRunnerTest() {
        ActiveScene::SetQuitting(false);  // an engine that shut down before reported quitting
        h.Launch();
        // The log is cleared after the setup, so tests that count messages see just their own.
        runner = &engine::GameObject::Create("[ActiveScene]").AddComponent<RoutineRunner>();
        qonsole = engine::ScriptableObject::CreateInstance<Qonsole>();
        h.ClearLog();
    }
    // This body runs before `h` is destroyed, so an engine shutting down afterwards can set the
    // flag again. That is why the constructor resets it as well.
    ~RoutineRunnerTest() override { ActiveScene::SetQuitting(false); }

    // A routine that notes its runs and ends after `frames` frames.
    std::shared_ptr<DelayedRoutine> After(int32_t frames, std::string name) {
        // `name` is copied because the routine outlives this call; `this` is a plain pointer, so
        // routines must not run after the fixture is gone.
        return std::make_shared<DelayedRoutine>([this, name] { ran.push_back(name); }, frames);
    }
    std::vector<std::string> Warnings() const { return h.LoggedMessages(LogType::Warning); }

    // Declared first and therefore destroyed last, after the reference to the console asset.
    engine::testing::HeadlessEngine h;
    RoutineRunner* runner = nullptr;
    engine::Ref<Qonsole> qonsole;
    std::vector<std::string> ran;
};

TEST_F(RoutineRunnerTest, KeysHaveAnEntryWhileTheirRoutinesRun) {
    std::string guid;
    EXPECT_TRUE(runner->Run(After(2, "text"), "upload"));
    EXPECT_TRUE(runner->Run(After(1, "text2"), "upload"));
    EXPECT_TRUE(runner->RunWithGuid(After(1, "guid"), guid));
    EXPECT_TRUE(runner->Run(After(1, "keyless")));
    EXPECT_EQ(guid.size(), 32u);
    // Counts routines, not keys: "upload" holds two, the guid one, and the keyless one is filed
    // under the runner's own key, which makes 4 routines under 3 keys.
    EXPECT_EQ(runner->ActiveRoutineCount(), 4);
    EXPECT_TRUE(runner->IsRunning("upload"));
    EXPECT_TRUE(runner->IsRunning(guid));
    EXPECT_TRUE(runner->IsRunning(runner->OwnKey()));

    h.Step();
    // Routines due in the same frame end in the order they were started; "text" waits for the
    // second frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"text2", "guid", "keyless"}));
    EXPECT_TRUE(runner->IsRunning("upload"));  // one of its two still runs
    EXPECT_FALSE(runner->IsRunning(guid));
    EXPECT_EQ(runner->ActiveRoutineCount(), 1);
    h.Step();
    EXPECT_FALSE(runner->IsRunning("upload"));
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);

    // Ending in the first step leaves the key as it was.
    EXPECT_TRUE(runner->Run(After(0, "at once"), "quick"));
    ASSERT_EQ(ran.size(), 5u);
    EXPECT_EQ(ran.back(), "at once");
    EXPECT_FALSE(runner->IsRunning("quick"));
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);
}

TEST_F(RoutineRunnerTest, ContractsBindTheirRoutines) {
    engine::GameObject& contract = engine::GameObject::Create("contract");
    // The key refers to the object and can still be passed after the object is destroyed, which
    // the later refusal depends on.
    const engine::Ref<engine::Object> key(contract);
    EXPECT_TRUE(runner->Run(After(5, "a"), key));
    EXPECT_TRUE(runner->Run(After(5, "b"), key));
    EXPECT_EQ(runner->ActiveRoutineCount(), 2);
    engine::Object::Destroy(&contract);
    // The destruction takes frames to work through. Both routines had 5 frames to wait, so they
    // are dropped before they are due, and the 5 further steps show that neither runs late.
    h.Step(2);
    EXPECT_FALSE(runner->IsRunning(key));
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);
    h.Step(5);
    EXPECT_TRUE(ran.empty());

    h.ClearLog();
    EXPECT_FALSE(runner->Run(After(1, "late"), key));  // destroyed: refused without a word
    EXPECT_TRUE(h.logged().empty());
    // A reference that never had an object is treated differently from one whose object is gone:
    // it is refused as well, but with an error in the log.
    EXPECT_FALSE(runner->Run(After(1, "none"), engine::Ref<engine::Object>()));
    ASSERT_EQ(h.LoggedMessages(LogType::Error).size(), 1u);
    EXPECT_NE(h.LoggedMessages(LogType::Error)[0].find("Failed to start routine for \"\"; HashMap state error."),
              std::string::npos);
}

TEST_F(RoutineRunnerTest, HaltByKeyAndAll) {
    runner->Run(After(3, "a"), "a");
    runner->Run(After(3, "a2"), "a");
    runner->Run(After(3, "b"), "b");
    // One call halts both routines under the key. The second call finds nothing left and returns
    // false, as does a default key.
    EXPECT_TRUE(runner->Halt("a"));
    EXPECT_FALSE(runner->Halt("a"));
    EXPECT_FALSE(runner->Halt(RoutineKey()));
    EXPECT_EQ(runner->ActiveRoutineCount(), 1);
    runner->HaltAll();
    EXPECT_FALSE(runner->IsRunning("b"));
    EXPECT_EQ(runner->ActiveRoutineCount(), 0);
    h.Step(5);
    EXPECT_TRUE(ran.empty());
}

TEST_F(RoutineRunnerTest, DisabledRunnerQueuesAndStartsInOrder) {
    runner->SetEnabled(false);
    std::string guid;
    EXPECT_TRUE(runner->Run(After(0, "first"), "x"));
    EXPECT_TRUE(runner->RunWithGuid(After(0, "second"), guid));
    EXPECT_TRUE(runner->Run(After(2, "third")));
    EXPECT_TRUE(runner->Run(After(0, "halted"), "gone"));
    // A queued routine already counts as running under its key and can be halted there. Halting
    // one of the four requests leaves 3 in the queue.
    EXPECT_TRUE(runner->IsRunning(guid));
    EXPECT_TRUE(runner->Halt("gone"));
    EXPECT_EQ(runner->QueuedRoutineCount(), 3);
    EXPECT_TRUE(ran.empty());

    runner->SetEnabled(true);
    // The queue starts inside `SetEnabled`, with no step between. "third" needs 2 frames, so it is
    // running but has not noted its name yet.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(runner->QueuedRoutineCount(), 0);
    EXPECT_TRUE(runner->IsRunning(runner->OwnKey()));  // the keyless one runs under the runner
    EXPECT_TRUE(runner->Halt(runner->OwnKey()));

    runner->SetQueueRoutinesWhileDisabled(false);
    runner->SetEnabled(false);
    EXPECT_FALSE(runner->Run(After(0, "refused")));
    EXPECT_FALSE(runner->RunWithGuid(After(0, "refused"), guid));
    // A refused start empties the guid, so the caller is not left holding the key of an earlier
    // routine.
    EXPECT_EQ(guid, "");
}

TEST_F(RoutineRunnerTest, QuittingRefusesEverything) {
    runner->Run(After(3, "a"), "a");
    ActiveScene::SetQuitting(true);
    std::string guid = "old";
    EXPECT_FALSE(runner->RunWithGuid(After(0, "x"), guid));
    EXPECT_EQ(guid, "");
    EXPECT_FALSE(runner->Run(After(0, "x"), "b"));
    // While quitting, the runner denies even the routine it accepted before the flag was set, and
    // `Halt` reports that it found nothing.
    EXPECT_FALSE(runner->IsRunning("a"));
    EXPECT_FALSE(runner->Halt("a"));
    RoutineRunnerBuffer buffer;
    buffer.Run(After(0, "queued"));
    // Adoption is refused as a whole and the request stays in the buffer, so the same buffer can
    // be handed over again once the flag is cleared. Its delay of 0 then makes it run within that
    // call.
    EXPECT_FALSE(runner->AdoptAndRun(buffer));
    EXPECT_EQ(buffer.Count(), 1);  // the buffer keeps its requests
    ActiveScene::SetQuitting(false);
    EXPECT_TRUE(runner->AdoptAndRun(buffer));
    EXPECT_EQ(ran, std::vector<std::string>{"queued"});
}

TEST_F(RoutineRunnerTest, WarnsAtTheThreshold) {
    // The threshold of 16 is inclusive and each start at or above it warns again: 17 starts give
    // two warnings, for n=16 and n=17.
    for (int i = 0; i < 17; ++i) runner->Run(After(5, "n"));
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Too many concurrent routines running on this object! n=16"), std::string::npos);
    EXPECT_NE(warnings[1].find("n=17"), std::string::npos);
    h.ClearLog();
    // Zero turns the warning off: the 18th routine starts without one.
    runner->SetActiveRoutineWarnThreshold(0);
    runner->Run(After(5, "n"));
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace Quellix::Ostrel
