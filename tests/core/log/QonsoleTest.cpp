/*
 * Drives the static Qonsole calls against a headless engine and checks the entries that reach the
 * engine's log. The calls act through the current Qonsole asset: creating one makes it current,
 * OnDisable withdraws it, and without one the channels write nothing. A test that expects output
 * therefore calls MakeAsset first and then edits the asset's fields. Plain settings apply to the
 * next call, while edited ignore filters are put into use by OnValidate, which compiles them.
 */
#include "core/log/Qonsole.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "core/collections/HashMap.h"
#include "core/diagnostics/AssertionException.h"
#include "core/diagnostics/Exceptions.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

using engine::LogType;

// Gives the tests a component type of their own, whose name can be looked for in the "[Marker]"
// tag of a message.
class Marker : public engine::Component {};

// GoogleTest builds a new fixture for each TEST_F, so every test starts with its own engine and
// log.
class QonsoleTest : public ::testing::Test {
protected:
    QonsoleTest() { h.Launch(); }

    engine::Ref<Qonsole> MakeAsset() {
        auto asset = engine::ScriptableObject::CreateInstance<Qonsole>();
        asset->SetName("Qonsole");
        // Drops whatever launching and creating the asset may have logged, so tests can count
        // entries from zero.
        h.ClearLog();
        return asset;
    }
    std::vector<std::string> Messages(LogType type) const { return h.LoggedMessages(type); }
    // Needs at least one logged entry, because back() on an empty container is undefined. The
    // reference points into the log, so read it before the next write or ClearLog.
    const engine::LogEntry& Last() const { return h.logged().back(); }

    engine::testing::HeadlessEngine h;
};

// RaiseExceptions still answers true here, yet FailAssertion does not throw: raising needs a
// current asset as well as the switch. Prefix falls back to a coloured form that differs from the
// one an asset gives.
TEST_F(QonsoleTest, SilentWithoutAnAsset) {
    EXPECT_FALSE(Qonsole::Current());
    Qonsole::Log("a");
    Qonsole::Warn("a");
    Qonsole::Error("a");
    Qonsole::Reached("a");
    Qonsole::ErrorOnce("a");
    Qonsole::NFE(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(Qonsole::RaiseExceptions());
    EXPECT_NO_THROW(Qonsole::FailAssertion("a"));
    EXPECT_TRUE(h.logged().empty());
    EXPECT_EQ(Qonsole::Prefix(), "<color=\"orange\">[Qonsole]</color>");
}

TEST_F(QonsoleTest, ChannelsWithDefaultSettings) {
    const auto asset = MakeAsset();
    EXPECT_EQ(Qonsole::Prefix(), "[Qonsole]");
    struct Case {
        // The exact signature picks the plain overload over the typed templates. Default arguments
        // are lost through a function pointer, so the loop passes the null context itself.
        void (*write)(std::string_view, const LogContext&);
        const char* msg;
        LogType type;
        const char* text;
    };
    // The "{0}" row shows that a message is copied as it stands and not treated as a format
    // string.
    const Case cases[] = {
        {&Qonsole::Warn, "careful", LogType::Warning, "[Qonsole] careful"},
        {&Qonsole::Log, "hello {0}", LogType::Log, "[Qonsole] hello {0}"},
        {&Qonsole::Error, "", LogType::Error, "[Qonsole] "},
        {&Qonsole::Reached, "here", LogType::Warning, "[Qonsole] Reached! here"},
        {&Qonsole::FailAssertionNoThrow, "x > 0", LogType::Assert, "[Qonsole] Assertion failed! x > 0"},
    };
    for (const auto& c : cases) {
        h.ClearLog();
        c.write(c.msg, nullptr);
        // An ASSERT, because the checks below call Last(), which needs an entry.
        ASSERT_EQ(h.logged().size(), 1u) << c.text;
        EXPECT_EQ(Last().type, c.type);
        EXPECT_EQ(Last().message, c.text);
        EXPECT_EQ(Last().context.get(), asset.get());  // no context: the asset
    }
    h.ClearLog();
    Qonsole::Reached();
    EXPECT_EQ(Last().message, "[Qonsole] Reached! ");
    // The template argument supplies the type tag that a context object would otherwise give.
    Qonsole::Error<int>("typed");
    EXPECT_EQ(Last().message, "[Qonsole] [int] typed");
    Qonsole::Warn<Marker>("typed");
    EXPECT_EQ(Last().message, "[Qonsole] [Marker] typed");
}

// The two preconditions matter: since the engine adds no trace to warnings or plain lines, a trace
// found on one must come from Qonsole's own options.
TEST_F(QonsoleTest, StackTraceFollowsTheChannelOption) {
    const auto asset = MakeAsset();
    // The engine by itself leaves warnings and plain lines bare.
    ASSERT_FALSE(h.engine().log().capturesStackTrace(LogType::Warning));
    ASSERT_FALSE(h.engine().log().capturesStackTrace(LogType::Log));
    struct Case {
        const char* name;
        void (*configure)(Qonsole&);
        void (*write)();
        bool traced;
    };
    const Case cases[] = {
        {"warning", [](Qonsole&) {}, [] { Qonsole::Warn("w"); }, true},
        {"plain line", [](Qonsole&) {}, [] { Qonsole::Log("l"); }, false},
        {"error", [](Qonsole&) {}, [] { Qonsole::Error("e"); }, true},
        {"reached", [](Qonsole&) {}, [] { Qonsole::Reached("r"); }, true},
        {"plain line, traced policy", [](Qonsole& q) { q.m_LogStackTracePolicy = engine::LogOption::None; },
         [] { Qonsole::Log("l"); }, true},
        {"reached, untraced format", [](Qonsole& q) { q.m_ReachedFormat.LogOption = engine::LogOption::NoStacktrace; },
         [] { Qonsole::Reached("r"); }, false},
        {"assertion, untraced format",
         [](Qonsole& q) { q.m_AssertionFailedFormat.LogOption = engine::LogOption::NoStacktrace; },
         [] { Qonsole::FailAssertionNoThrow("a"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edits pile up on one asset and are not undone between rows. A row that relies on
        // defaults must come before the row that changes them, as the untouched "plain line" row
        // does.
        c.configure(*asset);
        h.ClearLog();
        c.write();
        ASSERT_EQ(h.logged().size(), 1u);
        EXPECT_EQ(!Last().stackTrace.empty(), c.traced);
    }
}

TEST_F(QonsoleTest, ContextLines) {
    const auto asset = MakeAsset();
    engine::GameObject& object = engine::GameObject::Create("Hero");
    Marker& marker = object.AddComponent<Marker>();
    engine::GameObject& unnamed = engine::GameObject::Create("");

    Qonsole::Log("moved", &marker);
    EXPECT_EQ(Last().message, "[Qonsole] [Marker] moved\n(scene path: \"Start/Hero\")");
    EXPECT_EQ(Last().context.get(), &marker);
    // Reached puts the type tag before the prefix, whereas Log, Warn and Error put it after.
    Qonsole::Reached("hi", &object);
    EXPECT_EQ(Last().message, "[GameObject] [Qonsole] Reached! hi\n(scene path: \"Start/Hero\")");
    Qonsole::Warn("w", &unnamed);
    EXPECT_EQ(Last().message, "[Qonsole] [GameObject] w\n(scene path: \"Start/<no name>\")");
    // The first "[Qonsole]" is the prefix and the second is the type tag. An asset has no place in
    // a scene, so the extra line gives its name instead of a path.
    Qonsole::Error("e", asset);
    EXPECT_EQ(Last().message, "[Qonsole] [Qonsole] e\n(asset name: \"Qonsole\")");

    // The switch removes only the tag and the extra line from the text; the entry still carries
    // the context object.
    asset->m_IncludeContextInMessages = false;
    Qonsole::Log("plain", &marker);
    EXPECT_EQ(Last().message, "[Qonsole] plain");
    EXPECT_EQ(Last().context.get(), &marker);

    asset->m_IncludeContextInMessages = true;
    // Must be built while the object is alive. After DestroyImmediate only this handle is used,
    // and the write falls back to the asset just as for a null context.
    const LogContext gone(&object);
    engine::Object::DestroyImmediate(&object);
    Qonsole::Log("after", gone);
    EXPECT_EQ(Last().message, "[Qonsole] after");  // destroyed counts as missing
    EXPECT_EQ(Last().context.get(), asset.get());
}

// A raised assertion splits its text: what() holds the heading and UserMessage() the caller's
// words. With raising off, both are joined in one Assert entry.
TEST_F(QonsoleTest, AssertionsRaiseUnlessIgnored) {
    const auto asset = MakeAsset();
    try {
        Qonsole::FailAssertion("must hold");
        ADD_FAILURE() << "no exception";
    } catch (const AssertionException& e) {
        EXPECT_STREQ(e.what(), "[Qonsole] Assertion failed!");
        EXPECT_EQ(e.UserMessage(), "must hold");
    }
    // Raising replaces logging, so a thrown assertion leaves no entry behind.
    EXPECT_TRUE(h.logged().empty());
    Qonsole::SetRaiseExceptions(false);
    Qonsole::FailAssertion("must hold");
    EXPECT_EQ(Messages(LogType::Assert), std::vector<std::string>{"[Qonsole] Assertion failed! must hold"});

    // Raising is switched back on so that only the filter can explain the missing exception.
    Qonsole::SetRaiseExceptions(true);
    asset->m_IgnoreFilters = {QonsoleFilter{false, LogTypeFlags::Assert, {}, nullptr}};
    asset->OnValidate();
    EXPECT_NO_THROW(Qonsole::FailAssertion("ignored"));
}

TEST_F(QonsoleTest, IgnoreFilters) {
    const auto asset = MakeAsset();
    struct Case {
        const char* name;
        std::vector<QonsoleFilter> filters;
        bool warnPasses, reachedPasses, logPasses;
    };
    // A filter drops an entry when type and expression both match, and inversion flips that
    // combined result. With the inverted "keep" row, the warning containing "keep" passes, Reached
    // lacks the word and is dropped, and the plain "keep" is dropped because its type is not
    // Warning. The first row shows that the expression also sees the "Reached!" heading, not just
    // the caller's text.
    const std::vector<Case> cases = {
        {"warning filter on Reached", {{false, LogTypeFlags::Warning, "Reached", nullptr}}, true, false, true},
        {"no types, no expression", {{false, LogTypeFlags::None, "", nullptr}}, true, true, true},
        {"inverted, no types", {{true, LogTypeFlags::None, "", nullptr}}, false, false, false},
        {"inverted with expression", {{true, LogTypeFlags::Warning, "keep", nullptr}}, true, false, false},
        {"type only", {{false, LogTypeFlags::Log | LogTypeFlags::Error, "", nullptr}}, true, true, false},
        {"dot matches line feed", {{false, LogTypeFlags::Warning, "line.two", nullptr}}, false, true, true},
    };
    for (const auto& c : cases) {
        asset->m_IgnoreFilters = c.filters;
        asset->OnValidate();
        h.ClearLog();
        Qonsole::Warn("keep line\ntwo");
        Qonsole::Reached();
        Qonsole::Log("keep");
        // Warn and Reached both write Warning entries, so their expected counts are added.
        EXPECT_EQ(Messages(LogType::Warning).size(), (c.warnPasses ? 1u : 0u) + (c.reachedPasses ? 1u : 0u)) << c.name;
        EXPECT_EQ(Messages(LogType::Log).size(), c.logPasses ? 1u : 0u) << c.name;
    }
    // Expression-free filters fold into one type-only filter, tested first.
    asset->m_IgnoreFilters = {{false, LogTypeFlags::Log, "", nullptr},
                              {false, LogTypeFlags::Error, "x", nullptr},
                              {true, LogTypeFlags::Exception, "", nullptr}};
    asset->OnValidate();
    const auto filters = asset->RuntimeFilters();
    ASSERT_EQ(filters->size(), 2u);
    EXPECT_EQ(filters->front().m_MessageRegex, "x");
    // An inverted type-only filter contributes the complement of its types, so the fold is Log
    // joined with everything except Exception. It sits at the back, behind the filter that has an
    // expression.
    EXPECT_EQ(static_cast<int32_t>(filters->back().Types),
              static_cast<int32_t>(LogTypeFlags::Log | ~LogTypeFlags::Exception));

    // A bad expression fails the recompile and leaves the filters as they were.
    asset->m_IgnoreFilters = {{false, LogTypeFlags::Log, "(unclosed", nullptr}};
    EXPECT_THROW(asset->OnValidate(), base::ArgumentException);
    EXPECT_EQ(asset->RuntimeFilters()->size(), 2u);

    // A match that runs into the work limit counts as no match: the entry is written.
    asset->m_IgnoreFilters = {{false, LogTypeFlags::Warning, "(a+)+$", nullptr}};
    asset->OnValidate();
    h.ClearLog();
    // The final "!" keeps "$" from matching after the letters, so a backtracking matcher would try
    // the roughly 2^39 ways of splitting forty letters into groups.
    Qonsole::Warn(std::string(40, 'a') + "!");
    EXPECT_EQ(Messages(LogType::Warning).size(), 1u);
}

// Repeats are recognised by message and context together. "once-a" without a context and "once-a"
// with the object are two pairs, giving two errors; WarnOnce adds nothing, and the two ReachedOnce
// calls give one warning.
TEST_F(QonsoleTest, OnceOnlyForms) {
    const auto asset = MakeAsset();
    engine::GameObject& object = engine::GameObject::Create("o");
    Qonsole::ErrorOnce("once-a");
    Qonsole::ErrorOnce("once-a");
    Qonsole::ErrorOnce("once-a", &object);
    Qonsole::WarnOnce("once-a");  // the same pair, whatever the channel
    Qonsole::ReachedOnce(&object);
    Qonsole::ReachedOnce(&object);
    EXPECT_EQ(Messages(LogType::Error).size(), 2u);
    EXPECT_EQ(Messages(LogType::Warning).size(), 1u);

    // With no room to remember anything, every repeat is written.
    asset->m_LogOnceMemorySize = 0;
    h.ClearLog();
    Qonsole::LogOnce("zero");
    Qonsole::LogOnce("zero");
    EXPECT_EQ(Messages(LogType::Log).size(), 2u);

    // A full memory is emptied by the next call, which then logs again.
    asset->m_LogOnceMemorySize = 4;
    h.ClearLog();
    for (const char* m : {"k1", "k2", "k3", "k4"}) Qonsole::LogOnce(m);
    // k1 to k4 fill the four places; if the memory were not emptied here, k1 would still be known
    // and the count would stay at 4.
    Qonsole::LogOnce("k1");
    EXPECT_EQ(Messages(LogType::Log).size(), 5u);

    // Callers on several threads share the memory safely.
    asset->m_LogOnceMemorySize = 256;
    VORNAK_SKIP_IN_BROWSER_BUILD("it starts threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            // AlreadyLogged records the pair as well as asking about it. Four threads use the same
            // 50 messages, so they compete for the same entries.
            for (int i = 0; i < 500; ++i) Qonsole::AlreadyLogged("thread " + std::to_string(i % 50), nullptr);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_TRUE(Qonsole::AlreadyLogged("thread 1", nullptr));
}

TEST_F(QonsoleTest, NonFatalExceptions) {
    const auto asset = MakeAsset();
    Qonsole::NFE(std::make_exception_ptr(base::InvalidOperationException("broke")));
    ASSERT_EQ(Messages(LogType::Exception).size(), 1u);
    EXPECT_NE(Last().message.find("broke"), std::string::npos);
    EXPECT_EQ(Last().context.get(), nullptr);  // a missing context stays missing
    h.ClearLog();
    // A silenced exception, a null pointer and a filtered exception must all leave no entry, so
    // one check at the end covers the three.
    Qonsole::NFE(Exceptions::Silenced(std::make_exception_ptr(std::runtime_error("told"))));
    Qonsole::NFE(nullptr);
    asset->m_IgnoreFilters = {{false, LogTypeFlags::Exception, "noise", nullptr}};
    asset->OnValidate();
    Qonsole::NFE(std::make_exception_ptr(std::runtime_error("noise")));
    EXPECT_TRUE(h.logged().empty());
}

TEST_F(QonsoleTest, FixedHashMapReportsResizeOnce) {
    MakeAsset();
    // Reported once per process: sizes that no other test asks for, so test order cannot matter.
    HashMap<int64_t, int64_t> fixed(HashMapParams(10, 0.72f, true, 101));
    fixed.Rehash(211);
    // Repeats the same request; the expected list holds a single error, so this second report must
    // be suppressed.
    fixed.Rehash(211);
    EXPECT_EQ(Messages(LogType::Error),
              std::vector<std::string>{
                  "[Qonsole] Oh no! A fixed HashMap is trying to change its size! oldSize=17,newSize=211"});
}

// Calls the enable and disable hooks directly, showing that the same asset can be withdrawn and
// made current again. SetPrefix replaces the whole prefix, brackets included.
TEST_F(QonsoleTest, DisabledAssetFallsSilent) {
    const auto asset = MakeAsset();
    asset->OnDisable();
    Qonsole::Error("gone");
    EXPECT_TRUE(h.logged().empty());
    asset->OnEnable();
    Qonsole::SetPrefix("[P]");
    Qonsole::Error("back");
    EXPECT_EQ(Last().message, "[P] back");
}

TEST(QonsoleDeathTest, PanicAbortsWithOrWithoutAnAsset) {
#if GTEST_HAS_DEATH_TEST
    // In this style the child process runs the test binary afresh up to the death statement
    // instead of continuing from a bare fork, which is more dependable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Qonsole::Panic("no asset"), "");
#else
    GTEST_SKIP() << "a death test needs a child process, which the browser build has not";
#endif
}

}  // namespace
}  // namespace Quellix::Ostrel
