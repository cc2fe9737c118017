// Which configurations make a provider: the enabled flag, the system
// version against the lowest supported one, the country list against the
// current location, and the factory's closed set of classes.

#include "framework/ads/QuvadsProviderConfig.h"

#include "framework/ads/AdProviderFactory.h"
#include "framework/device/SystemInfoUtility.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quellix::Quvads {
namespace {

// Splits on commas alone, with no trimming and nothing dropped, so the spaces in " us" and "all
// ,-us" reach the check intact. No list stays nullopt, while "" becomes a list of one empty entry;
// the two give opposite results for the location "us".
std::optional<std::vector<std::string>> List(std::optional<std::string> countries) {
    if (!countries) return std::nullopt;
    std::vector<std::string> entries;
    std::size_t start = 0;
    // For "us,ca" the first pass finds the comma at 2, stores "us" and moves start to 3; the next
    // search finds none and ends the loop.
    for (std::size_t comma; (comma = countries->find(',', start)) != std::string::npos; start = comma + 1) {
        entries.push_back(countries->substr(start, comma - start));
    }
    // The tail after the last comma, or the whole text where there is no comma, so a list that is
    // present has at least one entry.
    entries.push_back(countries->substr(start));
    return entries;
}

TEST(QuvadsProviderConfigTest, CountryListsAgainstTheLocation) {
    struct Case {
        std::optional<std::string> countries;
        std::string location;
        bool available;
    };
    // An exclusion beats "all", and "-us" alone admits nobody, not even "de". An empty location
    // passes "us,ca" but fails once the list has an exclusion. Letter case counts in the entry but
    // not in the location: "US" misses "us", while "us" matches "US". A space before "us" does no
    // harm, but "all " is not read as "all".
    const Case cases[] = {
        {"all,-us", "us", false}, {"all,-us", "de", true},    {"us", "us", true},        {"us", "de", false},
        {"", "us", false},        {std::nullopt, "us", true}, {"all,-us", "", false},    {"us,ca", "", true},
        {"-us", "de", false},     {"us,ca", "ca", true},      {"all", "cn", true},       {"US", "us", false},
        {"us", "US", true},       {" us", "us", true},        {"all ,-us", "de", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuvadsProviderConfig::IsAvailableInCountries(List(c.countries), c.location), c.available)
            << (c.countries ? '"' + *c.countries + '"' : std::string("none")) << " in \"" << c.location << '"';
    }
}

TEST(QuvadsProviderConfigTest, SystemVersionsCompareAsIntegersAndNonIntegersAreIncompatible) {
    struct Case {
        const char* system;
        const char* required;
        bool compatible;
    };
    // Equal versions pass, so the lower bound is inclusive. Text that is no whole number fails on
    // either side: "21.5" is refused against "21" although it is numerically larger.
    const Case cases[] = {{"21", "21", true}, {"21", "22", false}, {"33", "21", true},   {"", "21", false},
                          {"S", "21", false}, {"21", "x", false},  {"21.5", "21", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(QuvadsProviderConfig::IsSystemVersionCompatible(c.system, c.required), c.compatible)
            << c.system << " against " << c.required;
    }
}

class ProviderInclusionTest : public ::testing::Test {
protected:
    // Forgetting the system information before and after each test keeps a version read under one
    // test's device from answering for the next.
    ProviderInclusionTest() {
        h.Launch();
        SystemInfoUtility::Forget();
    }
    ~ProviderInclusionTest() override { SystemInfoUtility::Forget(); }

    // A record that passes at API level 21, so a test changes one field and knows that field
    // decided the result.
    static QuvadsProviderConfig Config() {
        QuvadsProviderConfig config;
        config.ClassName = "MaxInterstitialProvider";
        config.IsEnabled = true;
        config.Identifier = "max-int";
        config.LowestSupportedSystemVersion = 21;
        return config;
    }
    // Compares whole lines of type Log; a line that merely contains the text does not count.
    bool Logged(const std::string& line) const {
        const auto lines = h.LoggedMessages(engine::LogType::Log);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    engine::testing::HeadlessEngine h =
        engine::testing::HeadlessEngine(engine::testing::HeadlessEngine::WithDebugBuild(true));
};

TEST_F(ProviderInclusionTest, OnApiLevel21TheEnabledFlagAndLowestVersionDecide) {
    platform::AndroidDeviceSettings settings;
    settings.apiLevel = 21;
    testing::AttachedDevice device(settings);
    // 21 against 21 is included and 22 is not. The record is rebuilt before the flag is cleared,
    // so the last refusal comes from IsEnabled and not from the 22 left behind.
    QuvadsProviderConfig config = Config();
    EXPECT_TRUE(config.ShouldInclude());
    config.LowestSupportedSystemVersion = 22;
    EXPECT_FALSE(config.ShouldInclude());
    config = Config();
    config.IsEnabled = false;
    EXPECT_FALSE(config.ShouldInclude());
}

TEST_F(ProviderInclusionTest, OffTheDeviceTheVersionIsNoIntegerAndNothingIsIncluded) {
    // No device is attached here, so even the enabled baseline record is refused, and the factory
    // returns null for it as well.
    EXPECT_FALSE(Config().ShouldInclude());
    EXPECT_FALSE(AdProviderFactory::CreateAdProvider(Config()));
}

TEST_F(ProviderInclusionTest, AnUnknownClassOrNoClassGivesNoProvider) {
    platform::AndroidDeviceSettings settings;
    settings.apiLevel = 30;
    testing::AttachedDevice device(settings);
    QuvadsProviderConfig config = Config();
    // API level 30 clears the required 21, which leaves the class name as the only reason for the
    // null result.
    config.ClassName = "NoSuchProvider";
    EXPECT_FALSE(AdProviderFactory::CreateAdProvider(config));
    // The line names the record by its Identifier, not by its ClassName.
    EXPECT_TRUE(Logged("-=-=-=-=->>> Creating Ad Provider for: max-int"));
    EXPECT_TRUE(Logged("-=-=-=-=->>> AD PROVIDER IS NULL!!"));

    // Without this the "Creating" line of the first attempt would still be found, and the check
    // that the second attempt logs none would fail.
    h.ClearLog();
    config.ClassName.clear();
    EXPECT_FALSE(AdProviderFactory::CreateAdProvider(config));
    EXPECT_FALSE(Logged("-=-=-=-=->>> Creating Ad Provider for: max-int")) << "no class: not even tried";
}

TEST_F(ProviderInclusionTest, AKnownClassIsMadeWithTheRecordsValues) {
    platform::AndroidDeviceSettings settings;
    settings.apiLevel = 30;
    testing::AttachedDevice device(settings);
    QuvadsProviderConfig config = Config();
    // The identifier stays "max-int" while the class is the banner one, which shows that the ad
    // type follows the class and the other values are copied from the record.
    config.ClassName = "MaxBannerProvider";
    config.Name = "Banner";
    config.Priority = 4;
    config.ConfigurationValue1 = "banner-unit";
    const engine::Ref<AdProvider> provider = AdProviderFactory::CreateAdProvider(config);
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->AdType(), AdType::Banner);
    EXPECT_EQ(provider->Identifier, "max-int");
    EXPECT_EQ(provider->Priority, 4);
    EXPECT_EQ(provider->ConfigurationValue1, "banner-unit");
}

}  // namespace
}  // namespace Quellix::Quvads
