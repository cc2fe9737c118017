// Application facts and notifications: the platform, the data folders,
// focus at launch, pause and resume, low memory from another thread, quitting.

#include "engine/application/Application.h"
#include "engine/application/ApplicationState.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/BrowserBuild.h"

namespace engine {
namespace {

using testing::HeadlessEngine;
using testing::Recorder;
using testing::Trace;

// Runs a headless engine and checks what Application reports and which notifications it sends. The
// fixture puts a recorder component in the start scene and adds listeners to Application's events;
// both write to one shared trace, so each expected list also fixes the order between component
// messages and listener calls. A notification test launches, discards or takes what launch
// recorded, causes an event and compares only what came after it.
HeadlessEngine::Options Build() {
    HeadlessEngine::Options options;
    options.application.identifier = "com.quellix.vornak";
    options.application.version = "1.2.3";
    return options;
}

class ApplicationTest : public ::testing::Test {
protected:
    // The listeners are added before any test calls Launch, so the focus gained during launch is
    // recorded as well.
    ApplicationTest() : h(Build()) {
        h.AddScene("Start", [this](Scene) { GameObject::Create("o").AddComponent<Recorder>(trace, "r"); });
        Application::focusChanged().Add([this](bool focus) { trace.Add(focus ? "focus gained" : "focus lost"); });
        Application::lowMemory().Add([this] { trace.Add("low memory"); });
    }

    // Takes what was recorded since the last take or clear, so a second call shows only newer
    // entries. Entries containing "Update" and the exact entry "r.Start" are dropped, since they
    // depend on how many frames ran.
    std::vector<std::string> Notifications() {
        std::vector<std::string> taken = trace.Take();
        std::erase_if(taken,
                      [](const std::string& e) { return e.find("Update") != std::string::npos || e == "r.Start"; });
        return taken;
    }

    // Declared before h and so destroyed after it: the recorder and the listeners can still write
    // here while the engine is torn down.
    Trace trace;
    HeadlessEngine h;
};

TEST_F(ApplicationTest, TheDesktopBuildReportsTheAndroidPlatformAndItsFacts) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(RuntimePlatformName(Application::platform()), "Android");
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::identifier(), "com.quellix.vornak");
    EXPECT_EQ(Application::version(), "1.2.3");
    EXPECT_EQ(std::filesystem::path(Application::persistentDataPath()), h.folder() / "persistent");
    EXPECT_TRUE(std::filesystem::is_directory(Application::persistentDataPath()));
    EXPECT_TRUE(std::filesystem::is_directory(Application::temporaryCachePath()));
    EXPECT_NE(Application::persistentDataPath().back(), '/');
}

TEST_F(ApplicationTest, OneFocusGainedComesRightAfterLaunch) {
    h.Launch();
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnApplicationFocus(True)", "focus gained"}));
    // Three more frames must not repeat the focus message.
    h.Step(3);
    EXPECT_EQ(Notifications(), std::vector<std::string>{});
}

TEST_F(ApplicationTest, BackgroundAndForegroundReachComponentsAndListeners) {
    h.Launch();
    trace.Clear();
    h.engine().NotifyFocus(false);
    h.engine().NotifyPause(true);
    h.engine().NotifyPause(false);
    h.engine().NotifyFocus(true);
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{"r.OnApplicationFocus(False)", "focus lost", "r.OnApplicationPause(True)",
                                        "r.OnApplicationPause(False)", "r.OnApplicationFocus(True)", "focus gained"}));
}

TEST_F(ApplicationTest, LowMemoryRequestedFromAnotherThreadArrivesAtTheNextFrame) {
    h.Launch();
    trace.Clear();
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    // Joining first makes sure the request has been made, so the empty list below shows that it
    // waits for a frame instead of being delivered on the calling thread.
    std::thread([] { Application::RequestLowMemoryNotification(); }).join();
    EXPECT_EQ(Notifications(), std::vector<std::string>{});
    h.Step();
    EXPECT_EQ(Notifications(), std::vector<std::string>{"low memory"});
    h.Step();
    EXPECT_EQ(Notifications(), std::vector<std::string>{});
}

TEST_F(ApplicationTest, QuitEndsTheFramesAndShutdownRunsTheQuitSequence) {
    Application::quitting().Add([this] { trace.Add("quitting"); });
    h.Launch();
    h.Step();
    trace.Clear();
    Application::Quit(3);
    // None of the five requested frames runs once Quit has been called.
    EXPECT_EQ(h.Step(5), 0);
    EXPECT_EQ(h.engine().application().exitCode(), 3);
    h.engine().Shutdown();
    // The component hears of the quit before the listeners do, and is disabled and destroyed only
    // after both.
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{"r.OnApplicationQuit", "quitting", "r.OnDisable", "r.OnDestroy"}));
    h.engine().Shutdown();
    EXPECT_EQ(Notifications(), std::vector<std::string>{}) << "once";
}

TEST_F(ApplicationTest, FrameRateAndBackgroundSettingsAreKept) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    Application::SetRunInBackground(true);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Application::runInBackground());
}

}  // namespace
}  // namespace engine
