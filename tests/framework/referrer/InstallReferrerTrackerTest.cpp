// The install referrer: its parameters by name, the query once per
// installation, the outcome handed from the native side's thread to the
// main thread, and the feature's tracker.

#include "framework/referrer/InstallReferrerTracker.h"

#include "base/Exceptions.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/referrer/InstallReferrerFeature.h"
#include "framework/registry/FrameworkAssets.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/BrowserBuild.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Quellix::InstallReferrerTracker {
namespace {

using engine::PlayerPrefs;
using platform::InstallReferrerOutcome;

// The text is split at "&" and a part counts only if all before its first "=" equals the name, so
// "xutm_source" and "ref=see_utm_source=x" do not match. The value ends at the next "=":
// "utm_source=a=b" gives "a" and "utm_medium==m" gives nothing. Of two parts with the same name
// the first wins.
TEST(InstallReferrerParametersTest, EachPartIsMatchedByItsName) {
    struct Case {
        const char* url;
        const char* source;
        const char* medium;
    };
    const Case cases[] = {
        {"utm_source=google-play&utm_medium=organic", "google-play", "organic"},
        {"utm_medium=cpc&gclid=42&utm_source=promo", "promo", "cpc"},
        {"utm_source=vornak-promo", "vornak-promo", ""},
        {"ref=see_utm_source=x&utm_source=real&note=utm_medium", "real", ""},
        {"xutm_source=1&utm_source=2&utm_medium2=3&utm_medium=4", "2", "4"},
        {"utm_source=a=b&utm_medium==m", "a", ""},
        {"utm_source&utm_medium=", "", ""},
        {"&&utm_source=first&utm_source=second", "first", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A name that is absent or has no value gives an empty string, not an error, so both names
        // can be asked of every row.
        EXPECT_EQ(InstallReferrerTracker::ParameterOf(c.url, "utm_source"), c.source);
        EXPECT_EQ(InstallReferrerTracker::ParameterOf(c.url, "utm_medium"), c.medium);
    }
}

class InstallReferrerTrackerTest : public ::testing::Test {
protected:
    InstallReferrerTrackerTest() {
        // Registered before the tests run because the feature test loads the tracker's template
        // from these resources.
        FrameworkAssets::Register(h.engine().resources());
        h.Launch();
        // These tests load no scene with an application context, so the dispatcher that carries
        // the outcome to the main thread is started by hand.
        GlobalDispatcher::Init();
    }
    ~InstallReferrerTrackerTest() override { GlobalDispatcher::Shutdown(); }

    // The address stays empty for outcomes that bring none.
    static platform::AndroidDeviceSettings Referring(InstallReferrerOutcome outcome, std::string url = {}) {
        platform::AndroidDeviceSettings settings;
        settings.referrerOutcome = outcome;
        settings.referrerUrl = std::move(url);
        return settings;
    }
    // A tracker's start, with the native outcome delivered and handed over.
    void StartTracker(testing::AttachedDevice* device) {
        // The order matters: the step lets the new component start and ask the native side, the
        // wait ends once the answer has been given on the other thread, and only then does the
        // drain find it in the queue. Without a device there is nothing to wait for.
        engine::GameObject::Create("tracker").AddComponent<InstallReferrerTracker>();
        h.Step();
        if (device != nullptr) device->device().WaitForReferrer();
        GlobalDispatcher::RunQueue();
    }
    // Compares whole lines, so a longer message that merely contains the text does not count.
    bool Logged(const std::string& line) const {
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(InstallReferrerTrackerTest, TheOutcomeIsHandedToTheMainThreadBeforeItIsStored) {
    VORNAK_SKIP_IN_BROWSER_BUILD("the native side answers on its own thread");
    testing::AttachedDevice device(Referring(InstallReferrerOutcome::Successful, "utm_medium=cpc&utm_source=promo"));
    engine::GameObject::Create("tracker").AddComponent<InstallReferrerTracker>();
    h.Step();
    // StartTracker is not used here because the test looks at the moment between its last two
    // steps: the answer has been given, but its handling still sits in the queue.
    device.device().WaitForReferrer();
    EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "") << "not before the main thread's drain";
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "promo");
    EXPECT_EQ(InstallReferrerTracker::InstallReferrerMedium(), "cpc");
}

TEST_F(InstallReferrerTrackerTest, TheQueryRunsOncePerInstallation) {
    {
        // The block detaches the first device before the second one is attached, while the stored
        // preferences carry over, as they would between two starts of an installed app.
        testing::AttachedDevice device(Referring(InstallReferrerOutcome::Successful, "utm_source=first"));
        StartTracker(&device);
        EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "first");
        EXPECT_EQ(PlayerPrefs::GetInt(InstallReferrerTracker::REFERRER_DID_EXECUTE), 1);
    }
    // Only the stored source is deleted and the executed flag stays at 1. Had the second start
    // asked again, "second" would now be stored; an empty source proves that it did not.
    PlayerPrefs::DeleteKey(InstallReferrerTracker::REFERRER_URL_SOURCE_KEY);
    testing::AttachedDevice again(Referring(InstallReferrerOutcome::Successful, "utm_source=second"));
    StartTracker(&again);
    EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "") << "no native call at a second start";
}

TEST_F(InstallReferrerTrackerTest, TheOtherOutcomesAreLoggedAndNotRetried) {
    struct Case {
        InstallReferrerOutcome outcome;
        const char* line;
    };
    const Case cases[] = {
        {InstallReferrerOutcome::NotSupported, "-=-=-=->>> Install Referrer Connection Not Supported!"},
        {InstallReferrerOutcome::Unavailable, "-=-=-=->>> Install Referrer Connection Unavailable"},
        {InstallReferrerOutcome::Disconnected, "-=-=-=->>> Install Referrer Connection Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clears the executed flag of the previous case, without which the tracker would not ask
        // again. The log is cleared for the same reason: only lines of this case may match.
        PlayerPrefs::DeleteAll();
        h.ClearLog();
        testing::AttachedDevice device(Referring(c.outcome));
        StartTracker(&device);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "");
        EXPECT_EQ(InstallReferrerTracker::InstallReferrerMedium(), "");
        // Set after a failed outcome just as after a successful one, so a device that was
        // unavailable once is not asked at the next start.
        EXPECT_EQ(PlayerPrefs::GetInt(InstallReferrerTracker::REFERRER_DID_EXECUTE), 1);
    }
}

TEST_F(InstallReferrerTrackerTest, WithoutThePluginTheFlagIsStoredAllTheSame) {
    // No device is attached, so no native side exists to ask. The tracker still has to start and
    // set its flag.
    StartTracker(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(InstallReferrerTracker::REFERRER_DID_EXECUTE), 1);
    EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "");

    // Removes the flag set by the first half, so that the tracker gets as far as the native call
    // again.
    PlayerPrefs::DeleteAll();
    platform::AndroidDeviceSettings settings;
    // Makes the connect call itself fail, which differs from the cases above, where the call works
    // and reports a bad outcome.
    settings.failing = {"com.quellix.ambitplugins.utils.InstallReferrerTracker.connect"};
    testing::AttachedDevice device(settings);
    // Built without StartTracker, since a failed connect gives no answer to wait for.
    engine::GameObject::Create("tracker").AddComponent<InstallReferrerTracker>();
    h.Step();
    EXPECT_EQ(PlayerPrefs::GetInt(InstallReferrerTracker::REFERRER_DID_EXECUTE), 1) << "stored before the query";
    EXPECT_EQ(h.LoggedMessages(engine::LogType::Exception).size(), 1u) << "the failing native call is logged";
}

TEST_F(InstallReferrerTrackerTest, TheFeatureMakesTheTrackerFromItsTemplateAndKeepsIt) {
    testing::AttachedDevice device(Referring(InstallReferrerOutcome::Successful, "utm_source=promo"));
    const auto feature = testing::MakeAsset<Pindlewing::InstallReferrerFeature>();
    feature->InstallReferrerTrackerTemplate =
        engine::Resources::Load<engine::Template>(Pindlewing::InstallReferrerFeature::TrackerTemplateName);
    ASSERT_TRUE(feature->InstallReferrerTrackerTemplate);
    // Switched off before Init to show that the flag does not keep the tracker from being made or
    // from asking.
    feature->SetIsEnabled(false);
    testing::NullContext context;
    feature->Init(context);
    ASSERT_TRUE(feature->Tracker());
    EXPECT_EQ(feature->Tracker()->gameObject().name(), "InstallReferrerTracker");
    // From here on the steps are those of StartTracker, except that the feature has already made
    // the component.
    h.Step();
    device.device().WaitForReferrer();
    GlobalDispatcher::RunQueue();
    EXPECT_EQ(InstallReferrerTracker::InstallReferrerSource(), "promo") << "disabled or not";

    h.AddScene("Next");
    // Leaves the scene in which the tracker was made. An object that belonged to that scene alone
    // would be gone after these steps, and the feature's reference would be empty.
    engine::SceneManager::LoadScene("Next");
    h.Step(2);
    EXPECT_TRUE(feature->Tracker()) << "kept across scene loads";

    // Without a template Init throws instead of carrying on with no tracker.
    const auto none = testing::MakeAsset<Pindlewing::InstallReferrerFeature>();
    EXPECT_THROW(none->Init(context), base::InvalidOperationException);
}

}  // namespace
}  // namespace Quellix::InstallReferrerTracker
