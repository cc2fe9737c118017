// The dispatch: which installed networks an event reaches by its mask, each
// with a clone of its own; logging off, disabled networks, dimensions, and a
// network that throws.

#include "framework/analytics/Analytics.h"

#include "framework/analytics/AnalyticsFeature.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quellix::Analytics {
namespace {

using Quellix::testing::MakeAsset;
using Quellix::testing::NullContext;

// Holds copies of what arrived, so changes made to the event afterwards do not alter the record.
// The event's own customer value and the one passed as an argument are kept apart because they are
// expected to differ.
struct Received {
    std::string name;
    AnalyticsEventData data;
    std::int32_t cloneValue = 0;
    double value = 0;
};

class RecordingNetwork : public AnalyticsNetwork {
public:
    void LogEventImpl(AnalyticsEvent& event, double customerValueIncrease) override {
        // Throws before recording, so a failing network shows up as one that received nothing.
        if (throws) throw std::runtime_error("out of order");
        received.push_back({event.Name, *event.EventData, event.CustomerValueIncrease, customerValueIncrease});
        // Changes the event after recording it, which lets a test see whether another network or
        // the caller shares the same object.
        if (!renameTo.empty()) {
            event.SetEventName(renameTo);
            event.EventData->Set("mine", AnalyticsValue(1));
        }
    }
    void Init() override { ++inits; }
    bool IsEnabled() const override { return enabled; }
    void SetCustomDimension(const std::string& name, std::int32_t, const std::string& value) override {
        dimensions.push_back(name + "=" + value);
    }

    std::vector<Received> received;
    std::vector<std::string> dimensions;
    std::string renameTo;
    bool throws = false;
    bool enabled = true;
    int inits = 0;
};

class AnalyticsTest : public ::testing::Test {
protected:
    // The tests address networks by position: 0 is QxSessionLog, 1 Tenjin, 2 Firebase and 3
    // ZelkorCloud. The feature and the fixture refer to the same objects, so a flag set through
    // networks[1] also acts on the feature's network.
    AnalyticsTest() {
        h.Launch();
        feature = MakeAsset<AnalyticsFeature>();
        for (const auto bit : {QxAnalyticsNetworkType::QxSessionLog, QxAnalyticsNetworkType::Tenjin,
                               QxAnalyticsNetworkType::Firebase, QxAnalyticsNetworkType::ZelkorCloud}) {
            const auto network = MakeAsset<RecordingNetwork>();
            network->type = bit;
            // The name is the text of the enum member, which is what Reached returns and what the
            // error line is expected to contain.
            network->Name = base::Format("{0}", bit);
            networks.push_back(network);
            feature->Networks.push_back(network);
        }
    }
    // The installed list outlives the fixture, so it is emptied for the next test.
    ~AnalyticsTest() override { Analytics::SetNetworks({}); }

    // Clears the records as it reads them, so each call reports only the events logged since the
    // last one. Names come in fixture order, not in order of arrival.
    std::vector<std::string> Reached() const {
        std::vector<std::string> names;
        for (const auto& network : networks) {
            if (!network->received.empty()) names.push_back(network->Name);
            network->received.clear();
        }
        return names;
    }

    engine::testing::HeadlessEngine h;
    NullContext context;
    engine::Ref<AnalyticsFeature> feature;
    std::vector<engine::Ref<RecordingNetwork>> networks;
};

TEST_F(AnalyticsTest, AnEventReachesTheInstalledNetworksItsMaskSelects) {
    feature->LogEvent("Game_Start", "Gameplay", std::nullopt, QxAnalyticsNetworkType::All);
    EXPECT_TRUE(Reached().empty()) << "nothing is installed before Init";

    feature->Init(context);
    struct Case {
        std::int32_t mask;
        std::vector<std::string> reached;
    };
    // The masks are sums of bits: 25 is 24 plus 1 and adds QxSessionLog, 29 is 25 plus 4 and adds
    // Tenjin. No network in the fixture carries bit 2, so that mask reaches nobody.
    const Case cases[] = {
        {1, {"QxSessionLog"}},
        {2, {}},
        {24, {"Firebase", "ZelkorCloud"}},
        {25, {"QxSessionLog", "Firebase", "ZelkorCloud"}},
        {29, {"QxSessionLog", "Tenjin", "Firebase", "ZelkorCloud"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        feature->LogEvent("Game_Start", "Gameplay", std::nullopt, static_cast<QxAnalyticsNetworkType>(c.mask));
        EXPECT_EQ(Reached(), c.reached);
    }
}

TEST_F(AnalyticsTest, EachNetworkGetsAClone) {
    feature->Init(context);
    networks[0]->renameTo = "Renamed";
    AnalyticsEvent event("Ad_Video", "LTV", AnalyticsEventData{{"state", AnalyticsValue("success")}});
    event.CustomerValueIncrease = 7;
    // Logged twice so that the result does not depend on which network is served first: a rename
    // made to a shared event in the first round would show in networks[1]'s second record, the one
    // checked below.
    feature->LogEvent(event, QxAnalyticsNetworkType::All);
    feature->LogEvent(event, QxAnalyticsNetworkType::All);

    EXPECT_EQ(event.Name, "Ad_Video") << "the caller's event stays as it was";
    EXPECT_FALSE(event.EventData->ContainsKey("mine"));
    ASSERT_EQ(networks[1]->received.size(), 2u);
    EXPECT_EQ(networks[1]->received[1].name, "Ad_Video");
    EXPECT_FALSE(networks[1]->received[1].data.ContainsKey("mine"));
    EXPECT_EQ(networks[1]->received[1].cloneValue, 0) << "the clone carries no value";
    EXPECT_EQ(networks[1]->received[1].value, 7.0) << "the value travels as the argument";
}

TEST_F(AnalyticsTest, LoggingOffLetsOnlyTheAppLaunchThrough) {
    feature->Init(context);
    // Three events are sent to Firebase with its logging off. Game_Start is held back, App_Launch
    // passes, and "app_launch" is held back too, so the exception matches the exact spelling.
    feature->SetLoggingEnabled(QxAnalyticsNetworkType::Firebase, false);
    feature->LogEvent("Game_Start", "Gameplay", std::nullopt, QxAnalyticsNetworkType::Firebase);
    feature->LogEvent("App_Launch", "Marketing", std::nullopt, QxAnalyticsNetworkType::Firebase);
    feature->LogEvent("app_launch", "Marketing", std::nullopt, QxAnalyticsNetworkType::Firebase);
    ASSERT_EQ(networks[2]->received.size(), 1u);
    EXPECT_EQ(networks[2]->received[0].name, "App_Launch");
    EXPECT_TRUE(networks[0]->IsLoggingEnabled()) << "the mask chose whose logging changed";
}

TEST_F(AnalyticsTest, ADisabledNetworkIsNeitherInitialisedNorInstalled) {
    // Set before Init, because Init is where a disabled network is passed over. One of the four
    // drops out, leaving the three installed ones counted at the end.
    networks[1]->enabled = false;
    feature->Init(context);
    feature->LogEvent("Game_Start", "Gameplay", std::nullopt, QxAnalyticsNetworkType::All);
    feature->SetCustomDimension("skin", 3, "doggy");
    EXPECT_EQ(networks[1]->inits, 0);
    EXPECT_TRUE(networks[1]->received.empty());
    EXPECT_TRUE(networks[1]->dimensions.empty());
    EXPECT_EQ(networks[0]->inits, 1);
    EXPECT_EQ(networks[3]->dimensions, std::vector<std::string>{"skin=doggy"}) << "dimensions go to every network";
    EXPECT_EQ(Analytics::Internal().Networks().size(), 3u);
}

TEST_F(AnalyticsTest, ANetworkThatThrowsIsLoggedByNameAndTheOthersStillReceive) {
    feature->Init(context);
    // Switched on after Init, so the network is installed and fails only when it logs. The
    // networks after it in the list must still be served, and exactly one error line is expected.
    networks[1]->throws = true;
    feature->LogEvent("Game_Start", "Gameplay", std::nullopt, QxAnalyticsNetworkType::All);
    EXPECT_EQ(Reached(), (std::vector<std::string>{"QxSessionLog", "Firebase", "ZelkorCloud"}));
    const auto errors = h.LoggedMessages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Analytics network Tenjin failed to log Game_Start"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("out of order"), std::string::npos) << errors[0];
}

// The two text forms differ. In the event's JSON true is written true and a missing value null,
// while ToText gives "True" and an empty text. An enum value appears by name in both, and the
// float 0.1 stays "0.1" without the extra digits it would show if widened to double.
TEST(AnalyticsEventTest, TextForms) {
    AnalyticsEventData data;
    data.Set("game_mode", AnalyticsValue("ranked"));
    data.Set("count", AnalyticsValue(3));
    data.Set("ratio", AnalyticsValue(0.1f));
    data.Set("won", AnalyticsValue(true));
    data.Set("none", AnalyticsValue());
    data.Set("mode", AnalyticsValue(QxAnalyticsNetworkType::Firebase));
    const AnalyticsEvent event("Game_End", "Gameplay", data);
    EXPECT_EQ(event.ToString(),
              R"(Game_End {"game_mode":"ranked","count":3,"ratio":0.1,"won":true,"none":null,"mode":"Firebase"})");
    AnalyticsEvent bare("Bare", "UI");
    // With no data at all the text is the name followed by the separating space.
    bare.EventData.reset();
    EXPECT_EQ(bare.ToString(), "Bare ");
    EXPECT_EQ(data.At("ratio").ToText(), "0.1");
    EXPECT_EQ(data.At("won").ToText(), "True");
    EXPECT_EQ(data.At("mode").ToText(), "Firebase");
    EXPECT_EQ(data.At("none").ToText(), "");
}

}  // namespace
}  // namespace Quellix::Analytics
