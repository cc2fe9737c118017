// AsyncOperation: its owner moves the progress and completes it, once; a
// routine waits on any kind of operation until it is done.

#include "engine/object/GameObject.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// An owner of its own, as a web request is.
class Download final : public AsyncOperation {
public:
    // The fraction is passed on as it is, so the clamping seen in the test is the work of
    // SetProgress.
    void Receive(float fraction) { SetProgress(fraction); }
    void Finish() { Complete(); }
};

TEST(AsyncOperationTest, TheOwnerMovesTheProgressAndCompletesOnce) {
    Download download;
    int raised = 0;
    // The handler checks the state from inside the event: the operation must already be done, with
    // full progress, when its listeners are called.
    download.completed.Add([&raised](AsyncOperation& done) {
        ++raised;
        EXPECT_TRUE(done.isDone());
        EXPECT_EQ(done.progress(), 1.0f);
    });
    struct Step {
        float reported;
        float progress;
    };
    // Values are clamped to 0..1, so -1 reads 0 and 2 reads 1. The last step shows that progress
    // may also go back, from 1 to 0.5.
    for (const Step step : {Step{0.25f, 0.25f}, Step{-1.0f, 0.0f}, Step{2.0f, 1.0f}, Step{0.5f, 0.5f}}) {
        download.Receive(step.reported);
        EXPECT_EQ(download.progress(), step.progress) << step.reported;
    }
    EXPECT_FALSE(download.isDone()) << "full progress is not completion";
    download.Finish();
    // A second completion raises nothing, and the late report after it leaves the progress at 1.
    download.Finish();
    download.Receive(0.1f);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(download.progress(), 1.0f);
}

class Host : public Component {};

TEST(AsyncOperationTest, ARoutineAwaitsAnOwnersOperationUntilItIsDone) {
    HeadlessEngine h;
    h.Launch();
    Host& host = GameObject::Create("host").AddComponent<Host>();
    auto download = std::make_shared<Download>();
    std::vector<int> resumed;
    // The pointer is taken by value, so the routine's own frame keeps the operation alive while it
    // waits. `frames` is a reference and must outlive the routine.
    auto waiter = [](std::shared_ptr<Download> d, std::vector<int>& frames) -> Routine {
        co_await d;
        frames.push_back(Time::frameCount());
    };
    host.StartCoroutine(waiter(download, resumed));
    h.Step(2);
    EXPECT_TRUE(resumed.empty());
    // Finishing does not resume the waiter by itself. It goes on in the next step, which is frame
    // 3.
    download->Finish();
    h.Step();
    EXPECT_EQ(resumed, (std::vector<int>{3}));
}

}  // namespace
}  // namespace engine
