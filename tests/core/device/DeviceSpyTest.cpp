/*
 * Checks the device facts facade in a launched headless engine, with fixed sources whose region is
 * AT. The fixture installs the facts, then listens for property changes and records both what is
 * announced and what the facade answers at that moment. A country that is set replaces the one
 * computed from the region, and setting an equal value announces nothing. The last test uninstalls
 * the facts so that the facade falls back to the engine's own.
 */
#include "core/device/DeviceSpy.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device/DeviceDimensions.h"
#include "engine/system/SystemService.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

struct RegionSources : DeviceSources {
    engine::SystemFacts System() const override {
        engine::SystemFacts facts;
        facts.region = "AT";
        facts.deviceModel = "Pixel 7";
        return facts;
    }
};

class DeviceSpyTest : public ::testing::Test {
protected:
    DeviceSpyTest() {
        h.Launch();
        DeviceSpy::Install(std::make_unique<DeviceFacts>(std::make_unique<RegionSources>()));
        // An empty std::any stands for no country. A value of any type other than std::string
        // would make the cast throw.
        token = DeviceSpy::LittleBirdie::OnCheepCheep().Add([this](const std::string& property, const std::any& value) {
            // What the facts say while the listener runs.
            heard.emplace_back(property, value.has_value() ? std::any_cast<std::string>(value) : "<none>");
            seen.push_back(DeviceSpy::CountryISOString().value_or("<none>"));
        });
    }
    ~DeviceSpyTest() override {
        // The listener captures this, so it is unhooked before heard and seen are destroyed. The
        // first test has already removed the token by now, so a second Remove has to be harmless.
        DeviceSpy::LittleBirdie::OnCheepCheep().Remove(token);
        DeviceSpy::Install(nullptr);
    }

    engine::testing::HeadlessEngine h;
    uint64_t token = 0;
    std::vector<std::pair<std::string, std::string>> heard;
    std::vector<std::string> seen;
};

TEST_F(DeviceSpyTest, ANewCountryIsAnnouncedBeforeTheSetterReturns) {
    EXPECT_EQ(DeviceSpy::CountryISOString(), "AT");
    DeviceSpy::LittleBirdie::SetCountryISOString("AT");  // its current value
    EXPECT_TRUE(heard.empty());

    DeviceSpy::LittleBirdie::SetCountryISOString("NZ");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("CountryISOString"), std::string("NZ")));
    // seen is filled from inside the callback, so NZ here means the new value was stored before
    // the listeners ran.
    EXPECT_EQ(seen, std::vector<std::string>{"NZ"});
    EXPECT_EQ(DeviceSpy::CountryISOString(), "NZ");
    EXPECT_EQ(std::any_cast<std::string>(DeviceDimensions::QueryValue(DeviceDimension::ReportedGeo)), "NZ");

    DeviceSpy::LittleBirdie::SetCountryISOString(std::nullopt);
    DeviceSpy::LittleBirdie::SetCountryISOString(std::nullopt);  // none equals none
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].second, "<none>");
    EXPECT_FALSE(DeviceDimensions::QueryValue(DeviceDimension::ReportedGeo).has_value());

    DeviceSpy::LittleBirdie::OnCheepCheep().Remove(token);
    DeviceSpy::LittleBirdie::SetCountryISOString("DE");
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(DeviceSpy::CountryISOString(), "DE");
}

TEST_F(DeviceSpyTest, ACountryBeforeTheFirstReadReplacesTheComputedOne) {
    DeviceSpy::LittleBirdie::SetCountryISOString("NZ");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(DeviceSpy::CountryISOString(), "NZ");  // not the region's
}

TEST_F(DeviceSpyTest, TheFacadeMakesEngineFactsWhenNoneAreInstalled) {
    DeviceSpy::Install(nullptr);
    engine::SystemFacts facts = h.engine().system().facts();
    facts.deviceModel = "Galaxy-S9 Plus";
    facts.systemMemorySize = 8192;
    h.engine().system().SetFacts(facts);
    h.engine().application().screen().SetDpi(0.0f);
    // The model name is cut at the hyphen, ahead of the space.
    EXPECT_EQ(DeviceSpy::Brand(), "Galaxy");
    // 8192 * 1,000,000 / 1,048,576 is 7812.5, and 7813 is that rounded up.
    EXPECT_EQ(DeviceSpy::TotalRAM(), 7813);
    EXPECT_EQ(DeviceSpy::ScreenRefreshHz(), 30);  // the engine reports no refresh rate
    // Dividing by the zero DPI set above gives infinity in floating point.
    EXPECT_TRUE(std::isinf(DeviceSpy::DiagonalInches()));
    EXPECT_GT(DeviceSpy::CalcRAMUsageBytes(), 0);
}

}  // namespace
}  // namespace Quellix::Ostrel
