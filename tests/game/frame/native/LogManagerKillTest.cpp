// A run killed while in the background (a process of its own, paused, then
// SIGKILL): it never reaches its quit, so only what the pause flushed is on
// disk; the next start reports its end as a force quit with its session.

#include "tests/support/AnalyticsHub.h"
#include "tests/support/SourceTree.h"
#include "tests/support/native/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

namespace Vornak {
namespace {

using namespace std::chrono_literals;

TEST(LogManagerKillTest, ARunKilledInTheBackgroundIsReportedAsAForceQuitByTheNextStart) {
    engine::testing::TemporaryFolder folder;
    {
        engine::testing::ChildProcess run(
            {(engine::testing::BinaryDir() / "tests" / "analytics_runner").string(), folder.path().string(), "150"});
        ASSERT_EQ(run.ReadLine(60s), std::optional<std::string>("paused"));
        run.Signal(SIGKILL);
        const int status = run.Wait();
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
    engine::testing::HeadlessEngine h(testing::GameServices::Options(folder.path()));
    testing::AnalyticsHub hub(h);
    hub.Start();
    const std::vector<testing::SentEvent> sent = hub.recording->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "App_Exit");
    EXPECT_EQ(sent[0].mask, 25);
    EXPECT_EQ(sent[0].Text("type"), "force_quit");
    EXPECT_NEAR(std::stod(sent[0].Text("time_sec")), 150, 1e-3);
    // The killed run's session was stored at its pause too.
    EXPECT_EQ(Global::SavesController::SessionCount(), 2);
}

}  // namespace
}  // namespace Vornak
