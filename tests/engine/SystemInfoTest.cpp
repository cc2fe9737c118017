// System facts: the language and country from the locale, the machine's
// facts, and the profiler recorders sampled once a frame.

#include "engine/system/ProfilerRecorder.h"
#include "engine/system/SystemLanguage.h"
#include "engine/system/SystemService.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using testing::HeadlessEngine;

// Each locale string is read once by ReadLocale and all three facts are compared, so a wrong split
// shows up as a wrong code or country even when the language is right.
TEST(SystemLanguageTest, ReadsTheLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* code;
        const char* country;
    };
    // The encoding after a dot and the modifier after an at sign are dropped: "de_DE@euro" gives
    // de and DE. A bare language takes US as its country, and names with no language in them (C,
    // POSIX, empty, digits) read as English, en, US. Where the language is Unknown, as for ku, the
    // code and country are still kept.
    const Case cases[] = {
        {"pt_BR.UTF-8", SystemLanguage::Portuguese, "pt", "BR"},
        {"de_DE@euro", SystemLanguage::German, "de", "DE"},
        {"fil_PH", SystemLanguage::Finnish, "fil", "PH"},
        {"hi_IN.UTF-8", SystemLanguage::Hindi, "hi", "IN"},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "zh", "CN"},
        {"zh_TW", SystemLanguage::ChineseTraditional, "zh", "TW"},
        {"zh", SystemLanguage::Chinese, "zh", "US"},
        {"nn_NO", SystemLanguage::Norwegian, "nn", "NO"},
        {"sr_RS", SystemLanguage::SerboCroatian, "sr", "RS"},
        {"ku_TR", SystemLanguage::Unknown, "ku", "TR"},
        {"ru", SystemLanguage::Russian, "ru", "US"},
        {"C", SystemLanguage::English, "en", "US"},
        {"C.UTF-8", SystemLanguage::English, "en", "US"},
        {"POSIX", SystemLanguage::English, "en", "US"},
        {"", SystemLanguage::English, "en", "US"},
        {"1234_56", SystemLanguage::English, "en", "US"},
    };
    for (const Case& c : cases) {
        const LocaleFacts facts = ReadLocale(c.locale);
        EXPECT_EQ(facts.language, c.language) << c.locale;
        EXPECT_EQ(facts.languageCode, c.code) << c.locale;
        EXPECT_EQ(facts.country, c.country) << c.locale;
    }
}

TEST(SystemInfoTest, ReportsTheMachineOrNotAvailable) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the page's system is the browser's, not Linux");
    // The static SystemInfo calls below answer from this engine's system service, so it has to
    // exist before the first of them.
    HeadlessEngine h;
    EXPECT_EQ(SystemInfo::operatingSystemFamily(), OperatingSystemFamily::Linux);
    EXPECT_TRUE(SystemInfo::operatingSystem().starts_with("Linux ")) << SystemInfo::operatingSystem();
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_GT(SystemInfo::processorCount(), 0);
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_FALSE(SystemInfo::deviceUniqueIdentifier().empty());
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "n/a");

    // SetFacts replaces the facts as a whole. The model was filled in by the machine above, but
    // this set leaves it out, so it reads "n/a" afterwards.
    SystemFacts set;
    set.systemLanguage = SystemLanguage::German;
    set.region = "DE";
    h.engine().system().SetFacts(set);
    EXPECT_EQ(SystemInfo::systemLanguage(), SystemLanguage::German);
    EXPECT_EQ(SystemInfo::region(), "DE");
    EXPECT_EQ(SystemInfo::deviceModel(), "n/a");
}

TEST(ProfilerRecorderTest, SamplesOncePerFrameWhileRunning) {
    HeadlessEngine h;
    h.Launch();
    ProfilerRecorder used = ProfilerRecorder::StartNew(ProfilerRecorder::kSystemUsedMemory, 3);
    // Without the start option the recorder is valid but idle, and it takes no samples until Start
    // is called further down.
    ProfilerRecorder reserved =
        ProfilerRecorder::StartNew(ProfilerRecorder::kGcReservedMemory, 3, ProfilerRecorderOptions::None);
    const ProfilerRecorder unknown = ProfilerRecorder::StartNew("No Such Counter");
    EXPECT_TRUE(used.IsRunning());
    EXPECT_FALSE(reserved.IsRunning());
    EXPECT_FALSE(unknown.Valid());

    h.Step(2);
    EXPECT_EQ(used.Count(), 2);
    EXPECT_EQ(reserved.Count(), 0);
    EXPECT_GT(used.LastValue(), 0.0);
    EXPECT_GT(used.GetSample(0).Value, 0);
    EXPECT_EQ(used.GetSample(1).Count, 1);
    // The index is checked against the samples held, not the capacity: with two of three places
    // filled, 2 is already out of range.
    EXPECT_THROW(used.GetSample(2), base::ArgumentOutOfRangeException);
    // The current value is read from the counter itself, so it is there for a recorder that has
    // sampled nothing.
    EXPECT_GT(reserved.CurrentValue(), 0.0);

    h.Step(5);  // the ring keeps the newest three
    EXPECT_EQ(used.Count(), 3);
    // Stop keeps the samples already taken; the next frame adds none, and it takes Reset to empty
    // the ring.
    used.Stop();
    h.Step();
    EXPECT_EQ(used.Count(), 3);
    used.Reset();
    EXPECT_EQ(used.Count(), 0);
    used.Start();
    reserved.Start();
    h.Step();
    EXPECT_EQ(used.Count(), 1);
    EXPECT_EQ(reserved.Count(), 1);
    used.Dispose();
    EXPECT_FALSE(used.Valid());
    // One more frame after Dispose checks that sampling goes on with one recorder gone and the
    // other still running.
    h.Step();
}

}  // namespace
}  // namespace engine
