// The engine's small services: random numbers (seeded, ranges), opening an
// address (allowed schemes only; headless it is recorded), the stopwatch on
// the engine's clock, the screen's facts, the quitting flag, and stack
// traces in log entries.

#include "engine/application/Application.h"
#include "engine/application/ApplicationState.h"
#include "engine/application/Screen.h"
#include "engine/log/Debug.h"
#include "engine/log/LogService.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/time/Stopwatch.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

class ServicesTest : public ::testing::Test {
protected:
    // Each step advances the clock by 0.25 s; the stopwatch figures below rest on this.
    ServicesTest() : h(0.25f) { h.Launch(); }
    HeadlessEngine h;
};

TEST_F(ServicesTest, RandomDrawsRepeatForASeedAndStayInTheirRanges) {
    Random::InitState(42);
    // Kept after seeding and before the first draw, so restoring it must replay the same eight
    // numbers.
    const RandomSource::State start = Random::state();
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0, 1000));
    Random::SetState(start);
    std::vector<int> again;
    for (int i = 0; i < 8; ++i) again.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, again);

    struct Case {
        int min, max;
        std::set<int> values;  // every value a few thousand draws give
    };
    // The second bound is left out, even when the bounds are reversed: 0, 3 gives 0 to 2, and 3, 0
    // gives 3 down to 1. Equal bounds give that value. Comparing whole sets catches a missing
    // value as well as one out of range, and with at most three values 2000 draws are practically
    // certain to hit them all.
    for (const Case& c : {Case{0, 3, {0, 1, 2}}, Case{5, 5, {5}}, Case{3, 0, {1, 2, 3}}, Case{-2, 0, {-2, -1}}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        // Reversed float bounds are accepted too; here either end may be drawn.
        const float r = Random::Range(2.0f, -2.0f);
        ASSERT_TRUE(r >= -2.0f && r <= 2.0f) << r;
        const Vector2 p = Random::insideUnitCircle();
        // The small margin allows for rounding in the squared length of a point on the rim.
        ASSERT_LE(p.sqrMagnitude(), 1.0f + 1e-6f);
    }
}

TEST_F(ServicesTest, OnlyAllowedSchemesOpenAndHeadlessTheyAreRecorded) {
    struct Case {
        const char* address;
        bool opens;
    };
    // The scheme is matched whatever its case, as "HTTP" shows. An address without a scheme, or an
    // empty one, is refused like a scheme that is not allowed.
    const std::vector<Case> cases = {
        {"https://example.org/page?x=1", true},
        {"HTTP://example.org", true},
        {"mailto:team@example.org", true},
        {"market://details?id=app", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"example.org", false},
        {"", false},
    };
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        // Emptied for each row, so the error count belongs to this address alone.
        h.ClearLog();
        Application::OpenURL(c.address);
        EXPECT_EQ(h.LoggedMessages(LogType::Error).size(), c.opens ? 0u : 1u) << c.address;
        if (c.opens) opened.emplace_back(c.address);
    }
    // Compares order and spelling: the addresses are recorded as given, and refused ones leave no
    // entry.
    EXPECT_EQ(h.engine().application().openedUrls(), opened);

    std::vector<std::string> handed;
    // Once an opener is set, an allowed address is handed to it.
    h.engine().application().SetUrlOpener([&handed](const std::string& url) { handed.push_back(url); });
    Application::OpenURL("https://example.org");
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org"}));
}

TEST_F(ServicesTest, TheStopwatchFollowsTheEnginesClock) {
    Stopwatch watch = Stopwatch::StartNew();
    h.Step(3);
    // Three steps of 0.25 s make 750 ms.
    EXPECT_EQ(watch.ElapsedMilliseconds(), 750);
    watch.Stop();
    h.Step();
    EXPECT_EQ(watch.Elapsed().TotalMilliseconds(), 750.0) << "a stopped watch keeps its time";
    watch.Start();
    h.Step();
    // The step taken while stopped is not counted: 0.75 s plus the 0.25 s after Start is exactly
    // one second, which is Frequency ticks.
    EXPECT_EQ(watch.ElapsedTicks(), Stopwatch::Frequency);
    watch.Restart();
    // Restart sets the time back to zero and leaves the watch running.
    EXPECT_EQ(watch.ElapsedTicks(), 0);
    EXPECT_TRUE(watch.IsRunning());
}

TEST_F(ServicesTest, TheScreenHasOneOwnerThatHeadlessRunsSet) {
    // The static Screen functions read and write this same state, so values set here must show up
    // there.
    ScreenState& screen = h.engine().application().screen();
    screen.SetResolution(720, 1280);
    screen.SetDpi(320.0f);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::dpi(), 320.0f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::sleepTimeout(), -1);
    // Sizes below 1 are raised to 1, so a width or height of zero never reaches code that divides
    // by it.
    screen.SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

// Stores the flag as it stands inside the hook, which a check after the shutdown could not tell.
// The bool is held by reference and must live until the hook has run.
class QuitWatcher : public Component {
public:
    explicit QuitWatcher(bool& seen) : seen_(seen) {}

protected:
    void OnApplicationQuit() override { seen_ = Application::isQuitting(); }

private:
    bool& seen_;
};

TEST_F(ServicesTest, IsQuittingHoldsFromTheFirstQuitNotificationOn) {
    bool seenByComponent = false;
    GameObject::Create("w").AddComponent<QuitWatcher>(seenByComponent);
    bool seenByEvent = false;
    Application::quitting().Add([&seenByEvent] { seenByEvent = Application::isQuitting(); });
    Application::Quit();
    EXPECT_FALSE(Application::isQuitting()) << "a quit request is not the quit yet";
    // Sends the quit notifications. Both observers must already find the flag set, so it has to be
    // raised before either is called.
    h.engine().Shutdown();
    EXPECT_TRUE(seenByComponent);
    EXPECT_TRUE(seenByEvent);
    EXPECT_TRUE(h.engine().application().isQuitting());
}

TEST_F(ServicesTest, LogEntriesCarryAStackTraceWhereAsked) {
    LogService& log = h.engine().log();
    Debug::LogError("failed");
    Debug::Log("plain");
    // The option overrides the default for errors, so this entry has no trace although the first
    // one does.
    Debug::Write(LogType::Error, LogOption::NoStacktrace, "bare");
    // A trace that is handed in is stored as it is, instead of one captured here.
    log.WriteWithStackTrace(LogType::Warning, "remote", "at Server.Handle()\n");
    // Affects later entries alone: "plain" above stays without a trace, while "traced" below gets
    // one.
    log.SetStackTraceCapture(LogType::Log, true);
    Debug::Log("traced");
    const std::vector<LogEntry>& entries = h.logged();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_NE(entries[0].stackTrace.find('\n'), std::string::npos) << "errors carry the native stack";
    EXPECT_TRUE(entries[1].stackTrace.empty()) << "plain entries carry none by default";
    EXPECT_TRUE(entries[2].stackTrace.empty());
    EXPECT_EQ(entries[3].stackTrace, "at Server.Handle()\n");
    EXPECT_FALSE(entries[4].stackTrace.empty());
}

}  // namespace
}  // namespace engine
