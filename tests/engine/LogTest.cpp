// The log: entry kinds and texts, the console switch, receivers on the main
// thread and on any thread.

#include "engine/application/Application.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/BrowserBuild.h"

namespace engine {
namespace {

using testing::HeadlessEngine;

// The mutex guards threaded, which worker threads append to at the same time. The main list needs
// no lock because its receiver runs on the main thread.
struct Received {
    std::mutex mutex;
    std::vector<std::string> main;
    std::vector<std::string> threaded;
};

// Joins kind and text into one comparable string: LogType::Log with "plain" gives "Log plain".
std::string Line(const std::string& text, LogType type) { return std::string(LogTypeName(type)) + " " + text; }

class LogTest : public ::testing::Test {
protected:
    LogTest() {
        // Both receivers are added before a test calls Launch and write into received through
        // this.
        Application::logMessageReceived().Add([this](const std::string& text, const std::string&, LogType type) {
            received.main.push_back(Line(text, type));
        });
        Application::logMessageReceivedThreaded().Add(
            [this](const std::string& text, const std::string&, LogType type) {
                const std::lock_guard lock(received.mutex);
                received.threaded.push_back(Line(text, type));
            });
    }

    // Declared before h, so it is destroyed after it: an entry logged while the engine goes down
    // still finds the lists alive.
    Received received;
    HeadlessEngine h;
};

TEST_F(LogTest, EveryKindReachesTheReceiversWithItsText) {
    h.Launch();
    GameObject& context = GameObject::Create("context");
    Debug::Log("plain");
    Debug::LogWarning("careful", &context);
    Debug::LogError("broken");
    Debug::LogAssertion("assumed");
    Debug::LogException(base::ArgumentNullException("key"));
    // F2 asks for two decimals, so 1.5 is written as 1.50. The null argument is the context, which
    // may be absent.
    Debug::LogFormat(LogType::Log, LogOption::NoStacktrace, nullptr, "{0} | {1:F2}", "a", 1.5);
    const std::vector<std::string> expected = {"Log plain",
                                               "Warning careful",
                                               "Error broken",
                                               "Assert assumed",
                                               "Exception System.ArgumentNullException: Value cannot be null. "
                                               "(Parameter 'key')",
                                               "Log a | 1.50"};
    EXPECT_EQ(received.main, expected);
    EXPECT_EQ(received.threaded, expected);
    // Index 1 is the warning, the one entry above that was given a context object.
    EXPECT_EQ(h.logged()[1].context.get(), &context);
}

TEST_F(LogTest, TheConsoleSwitchSilencesOutputOnly) {
    h.Launch();
    // Switched on explicitly, so that the text captured below depends on SetLogEnabled and not on
    // the console setting the engine started with.
    h.engine().log().SetConsoleEnabled(true);
    VORNAK_SKIP_IN_BROWSER_BUILD("it captures the standard error");
    ::testing::internal::CaptureStderr();
    Debug::Log("shown");
    Debug::SetLogEnabled(false);
    EXPECT_FALSE(Debug::logEnabled());
    Debug::LogError("hidden");
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console, "shown\n");
    // Both entries arrive here, while the console got just the first: the switch acts on the
    // output and not on delivery.
    EXPECT_EQ(received.main, (std::vector<std::string>{"Log shown", "Error hidden"}));
}

TEST_F(LogTest, EntriesFromOtherThreadsReachOnlyTheThreadedReceivers) {
    h.Launch();
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // Takes i by value, because the loop changes the variable while the thread may still be
        // reading it.
        threads.emplace_back([i] {
            for (int j = 0; j < 25; ++j) Debug::Log("worker " + std::to_string(i));
        });
    }
    // Joining first means that no thread is still appending, so the list can be read below without
    // the lock. Four threads with 25 entries each make 100.
    for (std::thread& t : threads) t.join();
    EXPECT_TRUE(received.main.empty());
    EXPECT_EQ(received.threaded.size(), 100u);
}

TEST_F(LogTest, AFailingReceiverDoesNotStopTheEntry) {
    h.Launch();
    // Added to the main-thread event beside the fixture's own receiver. Its exception must neither
    // leave Debug::Log nor keep the entry from the threaded receivers.
    Application::logMessageReceived().Add(
        [](const std::string&, const std::string&, LogType) { throw base::IOException("disk full"); });
    VORNAK_SKIP_IN_BROWSER_BUILD("it captures the standard error");
    ::testing::internal::CaptureStderr();
    Debug::Log("still delivered");
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(received.threaded, std::vector<std::string>{"Log still delivered"});
    // The failure is reported on the standard error, which is why it is captured around the call.
    EXPECT_NE(console.find("disk full"), std::string::npos);
}

}  // namespace
}  // namespace engine
