/*
 * Tests how facts about the device are worked out from raw engine figures. ScriptedSources
 * replaces the engine's figures, and Make fills one in and hands it to a new DeviceFacts; the
 * tables of cases build new facts for each row, because facts are kept once computed. Where a test
 * must change or inspect the figures after construction, it keeps a reference to the sources it
 * has given away. The fixture launches a headless engine, which the preference, country and screen
 * tests work on.
 */
#include "core/device/DeviceFacts.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/device/CountryLookup.h"
#include "core/device/DeviceDimensions.h"
#include "core/device/DeviceSpy.h"
#include "core/log/Qonsole.h"
#include "engine/application/ApplicationState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/runtime/Engine.h"
#include "platform/android/AndroidDevice.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::Ostrel {
namespace {

// The engine's figures as a test scripts them.
struct ScriptedSources : DeviceSources {
    engine::SystemFacts facts;
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    int refreshRate = 60;
    bool is64BitOS = true;
    int64_t reserved = 300 << 20;
    // Left empty it means that no sample could be had, and the memory use falls back on the
    // reserved memory.
    std::optional<int64_t> sampled;
    std::set<std::string> directories;
    // 330 minutes are 5.5 hours, the value the Timezone dimension is expected to return.
    base::TimeSpan offset = base::TimeSpan::FromMinutes(330);
    // Mutable because DirectoryExists is const yet has to log each path, in order, for the test of
    // which folders are looked at.
    mutable std::vector<std::string> directoriesAsked;

    engine::SystemFacts System() const override { return facts; }
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    float ScreenDpi() const override { return dpi; }
    int ScreenRefreshRate() const override { return refreshRate; }
    bool Is64BitOperatingSystem() const override { return is64BitOS; }
    int64_t TotalReservedMemory() const override { return reserved; }
    std::optional<int64_t> SampleSystemRAM() const override { return sampled; }
    bool DirectoryExists(const std::string& path) const override {
        directoriesAsked.push_back(path);
        return directories.contains(path);
    }
    base::TimeSpan LocalUtcOffset(const base::DateTime&) const override { return offset; }
};

class DeviceFactsTest : public ::testing::Test {
protected:
    DeviceFactsTest() { h.Launch(); }

    // Facts over scripted figures, with the changes of `script`.
    template <class Script>
    DeviceFacts Make(Script&& script, AndroidBridge* android = nullptr) {
        // The script runs while this function still owns the sources; after the move the facts own
        // them. The bridge stays a plain pointer, null unless a test passes one.
        auto sources = std::make_unique<ScriptedSources>();
        script(*sources);
        return DeviceFacts(std::move(sources), android);
    }
    DeviceFacts Make() {
        return Make([](ScriptedSources&) {});
    }

    engine::testing::HeadlessEngine h;
};

TEST_F(DeviceFactsTest, MemoryFiguresRoundHalvesAwayFromZero) {
    struct Case {
        int32_t reportedMB;
        int32_t totalMiB;
        int32_t thresholdMiB;
    };
    // The reported figure counts millions of bytes: 8192 * 1000000 / 1048576 = 7812.5 MiB, rounded
    // to 7813. The threshold is half of the rounded total, 3906.5 and so 3907, but at least 200.
    const Case cases[] = {
        {8192, 7813, 3907},  // 7812.5 MiB, then 3906.5
        {1024, 977, 489},    // 976.56, then 488.5
        {300, 286, 200},     // half of it is below the floor
        {0, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reportedMB);
        DeviceFacts facts = Make([&](ScriptedSources& s) { s.facts.systemMemorySize = c.reportedMB; });
        EXPECT_EQ(facts.TotalRAM(), c.totalMiB);
        EXPECT_EQ(facts.LowRAMThreshold(), c.thresholdMiB);
    }
}

TEST_F(DeviceFactsTest, MemoryUseTakesTheSampleElseTheReservedMemory) {
    auto sources = std::make_unique<ScriptedSources>();
    // The reference stays valid after the move, because only the ownership passes to the facts;
    // the test uses it to change figures later.
    ScriptedSources& s = *sources;
    DeviceFacts facts(std::move(sources));
    s.reserved = (int64_t{5} << 20) + 1;
    EXPECT_EQ(facts.CalcRAMUsageBytes(), s.reserved);
    EXPECT_EQ(facts.CalcRAMUsageMiB(), 5);  // truncated
    s.sampled = int64_t{3} << 30;
    EXPECT_EQ(facts.CalcRAMUsageMiB(), 3072);  // computed anew at each call
}

TEST_F(DeviceFactsTest, BrandAndModelSplitAtTheFirstSeparator) {
    struct Case {
        const char* deviceModel;
        const char* brand;
        const char* model;
    };
    // The cut is at the first space or hyphen, whichever comes earlier, and later separators stay
    // in the model. Without one, the whole text serves as both brand and model, while n/a and an
    // empty text give neither.
    const Case cases[] = {
        {"Galaxy-S9 Plus", "Galaxy", "S9 Plus"},  // the hyphen comes first
        {"samsung SM-G960F", "samsung", "SM-G960F"}, {"Pixel", "Pixel", "Pixel"}, {"n/a", "", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceModel);
        DeviceFacts facts = Make([&](ScriptedSources& s) { s.facts.deviceModel = c.deviceModel; });
        EXPECT_EQ(facts.Brand(), c.brand);
        EXPECT_EQ(facts.Model(), c.model);
    }
}

TEST_F(DeviceFactsTest, ScreenFacts) {
    struct Case {
        const char* name;
        int width;
        int height;
        float dpi;
        int refreshRate;
        float aspect;
        int32_t hz;
    };
    // The ratio is the longer side over the shorter, so turning the screen does not change it.
    // Refresh rates below 30, here 0 and 24, are raised to 30.
    const Case cases[] = {
        {"portrait phone", 1080, 1920, 420.0f, 0, 1920.0f / 1080.0f, 30},
        {"landscape", 1920, 1080, 420.0f, 24, 1920.0f / 1080.0f, 30},
        {"square", 800, 800, 160.0f, 60, 1.0f, 60},
        {"fast panel", 1440, 3200, 500.0f, 120, 3200.0f / 1440.0f, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFacts facts = Make([&](ScriptedSources& s) {
            s.width = c.width;
            s.height = c.height;
            s.dpi = c.dpi;
            s.refreshRate = c.refreshRate;
        });
        EXPECT_FLOAT_EQ(facts.AspectRatio(), c.aspect);
        EXPECT_EQ(facts.ScreenRefreshHz(), c.hz);
        EXPECT_FLOAT_EQ(facts.DPI(), c.dpi);
        EXPECT_FLOAT_EQ(facts.DiagonalInches(), std::hypot(c.width / c.dpi, c.height / c.dpi));
    }
    // Floating-point division by a dpi of 0 gives infinity rather than an error, so a screen of
    // unknown density counts as larger than any size limit.
    EXPECT_TRUE(std::isinf(DeviceFacts::CalcScreenDiagonalInches(1080, 1920, 0.0f)));
}

TEST_F(DeviceFactsTest, TheEngineBackedSourcesReadTheRunningScreen) {
    engine::ScreenState& screen = h.engine().application().screen();
    screen.SetResolution(1200, 1600);
    screen.SetRefreshRate(90);
    // These sources hold no copy of the figures: the rate set further down is seen through the
    // same object.
    const DeviceSources sources;
    EXPECT_EQ(sources.ScreenWidth(), 1200);
    EXPECT_EQ(sources.ScreenRefreshRate(), 90);
    EXPECT_EQ(DeviceFacts(std::make_unique<DeviceSources>()).ScreenRefreshHz(), 90);
    EXPECT_FALSE(sources.SampleSystemRAM().has_value());  // no samplers
    screen.SetRefreshRate(-1);                            // a display that cannot tell
    EXPECT_EQ(sources.ScreenRefreshRate(), 0);
}

TEST_F(DeviceFactsTest, TabletByNameOrScreen) {
    struct Case {
        const char* name;
        const char* deviceModel;
        int width;
        int height;
        float dpi;
        bool tablet;
    };
    // The iPad name decides although 2203 pixels at 460 dpi are just 4.8 inches. Otherwise size
    // and shape count: 400 by 640 at 100 dpi is 7.5 inches with a ratio of 1.6, a tablet, while
    // 313 by 626 is refused at about 7.0 inches and a ratio of 2.0. At 0 dpi the diagonal is
    // infinite, so the ratio alone decides: 1.6 passes and 2.2 does not.
    const Case cases[] = {
        {"iPad on a phone screen", "Apple iPad8,1", 1080, 1920, 460.0f, true},
        {"7 inches at exactly 2.0", "Galaxy Tab", 313, 626, 100.0f, false},
        {"7.5 inches at 1.6", "Galaxy Tab", 400, 640, 100.0f, true},
        {"a phone", "Pixel 7", 1080, 2400, 416.0f, false},
        {"no dpi, tablet shape", "Unknown Slate", 1200, 1920, 0.0f, true},
        {"no dpi, phone shape", "Unknown Phone", 1080, 2400, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceFacts facts = Make([&](ScriptedSources& s) {
            s.facts.deviceModel = c.deviceModel;
            s.width = c.width;
            s.height = c.height;
            s.dpi = c.dpi;
        });
        EXPECT_EQ(facts.IsTablet(), c.tablet);
    }
}

TEST_F(DeviceFactsTest, ProcessorOSAndGraphics) {
    struct Case {
        const char* processor;
        bool is64BitOS;
        ABI abi;
        bool is64Bit;
    };
    // The prefixes ARM64 and ARMv7 settle the ABI whatever the operating system's width says. The
    // other rows are taken for x86, and the width then picks x86_64 or x86; lower-case arm64 goes
    // this way too.
    const Case cases[] = {
        {"ARM64 FP ASIMD AES", false, ABI::ARM64, true},
        {"ARMv7 VFPv3 NEON", true, ABI::ARMv7, false},
        {"Intel(R) Core(TM) i7", true, ABI::x86_64, true},
        {"Intel(R) Atom(TM)", false, ABI::x86, false},
        {"arm64", true, ABI::x86_64, true},  // the prefixes are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processor);
        DeviceFacts facts = Make([&](ScriptedSources& s) {
            s.facts.processorType = c.processor;
            s.is64BitOS = c.is64BitOS;
        });
        EXPECT_EQ(facts.ABI(), c.abi);
        EXPECT_EQ(facts.Is64Bit(), c.is64Bit);
    }

    DeviceFacts android = Make([](ScriptedSources& s) {
        s.facts.operatingSystem = "Android OS 9 / API-28 (PKQ1.180904.001)";
        s.facts.graphicsTier = engine::GraphicsTier::Tier1;
    });
    // On Android the version is the API level, 28, and not the release number 9.
    EXPECT_EQ(android.OSVersion()[0], 28);
    EXPECT_TRUE(android.IsT1Graphics());
    DeviceFacts mac = Make([](ScriptedSources& s) {
        s.facts.operatingSystem = "10.15.7";
        s.facts.operatingSystemFamily = engine::OperatingSystemFamily::MacOSX;
        s.facts.graphicsTier = engine::GraphicsTier::Tier2;
    });
    EXPECT_EQ(mac.OSVersion().ToString(), "10.15.7");
    EXPECT_FALSE(mac.IsT1Graphics());
}

TEST_F(DeviceFactsTest, BlueStacksTestsTheSecondFolderOnlyWithoutTheFirst) {
    auto sources = std::make_unique<ScriptedSources>();
    ScriptedSources& s = *sources;
    s.directories = {std::string(DeviceFacts::BLUESTACKS_DIR_1)};
    DeviceFacts first(std::move(sources));
    EXPECT_TRUE(first.IsBlueStacks());
    // The log holds a single path, which proves that a hit on the first folder ends the check.
    EXPECT_EQ(s.directoriesAsked, std::vector<std::string>{std::string(DeviceFacts::BLUESTACKS_DIR_1)});

    DeviceFacts second = Make([](ScriptedSources& t) { t.directories = {std::string(DeviceFacts::BLUESTACKS_DIR_2)}; });
    EXPECT_TRUE(second.IsBlueStacks());
    EXPECT_FALSE(Make().IsBlueStacks());
}

TEST_F(DeviceFactsTest, FactsAreKeptOnceComputed) {
    auto sources = std::make_unique<ScriptedSources>();
    ScriptedSources& s = *sources;
    s.facts.deviceModel = "Pixel 7";
    s.facts.systemMemorySize = 8192;
    s.dpi = 420.0f;
    DeviceFacts facts(std::move(sources));
    // These first reads compute and store the facts, so the changed figures below must not show.
    // Had the change come before them, the model would be Thing.
    EXPECT_EQ(facts.Model(), "7");
    EXPECT_EQ(facts.TotalRAM(), 7813);
    EXPECT_FLOAT_EQ(facts.DPI(), 420.0f);
    s.facts.deviceModel = "Other Thing";
    s.facts.systemMemorySize = 1024;
    s.dpi = 96.0f;
    EXPECT_EQ(facts.Model(), "7");
    EXPECT_EQ(facts.TotalRAM(), 7813);
    EXPECT_FLOAT_EQ(facts.DPI(), 420.0f);
}

TEST_F(DeviceFactsTest, CountryFromTheLookupsCacheElseTheRegion) {
    EXPECT_EQ(Make([](ScriptedSources& s) { s.facts.region = "AT"; }).CountryISOString(), "AT");
    // An empty stored country counts as none, so the region is still used.
    engine::PlayerPrefs::SetString(CountryLookup::CACHED_PREF, "");
    EXPECT_EQ(Make([](ScriptedSources& s) { s.facts.region = "AT"; }).CountryISOString(), "AT");
    engine::PlayerPrefs::SetString(CountryLookup::CACHED_PREF, "NZ");
    EXPECT_EQ(Make([](ScriptedSources& s) { s.facts.region = "AT"; }).CountryISOString(), "NZ");
}

TEST_F(DeviceFactsTest, InstallIdIsMadeOnceAndSavedAtOnce) {
    DeviceFacts fromDevice = Make([](ScriptedSources& s) { s.facts.deviceUniqueIdentifier = "dev-1234"; });
    // Reading the id is what stores it, so this call has to come before the store is reread.
    EXPECT_EQ(fromDevice.UDID(), "dev-1234");
    // Saved: a store read afresh from the file has it.
    engine::PreferenceStore reread(h.engine().prefs().file(), h.engine().log());
    EXPECT_EQ(reread.GetString(DeviceFacts::VENDOR_UDID_PREF), "dev-1234");
    // A later run keeps it, whatever the device reports then.
    EXPECT_EQ(Make([](ScriptedSources& s) { s.facts.deviceUniqueIdentifier = "dev-9999"; }).UDID(), "dev-1234");

    engine::PlayerPrefs::DeleteKey(DeviceFacts::VENDOR_UDID_PREF);
    // With the stored id gone and n/a from the device, an id is generated: 32 lower-case
    // hexadecimal digits without dashes.
    const std::string made = Make([](ScriptedSources& s) { s.facts.deviceUniqueIdentifier = "n/a"; }).UDID();
    ASSERT_EQ(made.size(), 32u);
    EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(engine::PlayerPrefs::GetString(DeviceFacts::VENDOR_UDID_PREF), made);
}

TEST_F(DeviceFactsTest, WithoutAnAndroidBridgeTheAndroidFactsAreEmpty) {
    // Make passes no bridge here. The language is Unknown so that the engine's own setting cannot
    // supply a code either, as Finnish does below.
    DeviceFacts facts = Make([](ScriptedSources& s) { s.facts.systemLanguage = engine::SystemLanguage::Unknown; });
    EXPECT_EQ(facts.IDFA(), "");
    EXPECT_FALSE(facts.IsTrackingLimited());
    EXPECT_EQ(facts.IDFV(), "");
    EXPECT_EQ(facts.Carrier(), "");
    EXPECT_EQ(facts.Browser(), "");
    EXPECT_EQ(facts.LanguageISOString(), "");
    EXPECT_EQ(
        Make([](ScriptedSources& s) { s.facts.systemLanguage = engine::SystemLanguage::Finnish; }).LanguageISOString(),
        "FI");
}

TEST_F(DeviceFactsTest, DimensionCodes) {
    DeviceFacts facts = Make([](ScriptedSources& s) {
        s.facts.operatingSystem = "Android OS 13 / API-33 (TQ3A)";
        s.facts.systemMemorySize = 8192;
        s.facts.processorType = "ARM64 FP ASIMD";
        s.facts.processorCount = 8;
        s.facts.processorFrequency = 2400;
        s.facts.graphicsDeviceVendor = "ARM";
        s.facts.graphicsDeviceName = "Mali-G78";
        s.facts.deviceModel = "Galaxy-S21";
        s.facts.region = "IN";
        // No sample is scripted, so these 907 MiB count as the memory in use when the available
        // memory is worked out.
        s.reserved = int64_t{907} << 20;
        s.width = 1080;
        s.height = 2400;
        s.dpi = 420.0f;
        s.refreshRate = 90;
    });
    struct Case {
        DeviceDimension dim;
        // An empty any stands for a dimension that has no value to report.
        std::any expected;
    };
    // The numbers are floats except Timezone, a double: the type is compared as well as the value,
    // so the literals need their exact suffix.
    const Case cases[] = {
        {DeviceDimension::OSVersion, 33.0f},
        {DeviceDimension::TotalRAM, 7813.0f},
        {DeviceDimension::AvailRAM, 3000.0f},  // 3907 - 907
        {DeviceDimension::PixelDensity, 420.0f},
        {DeviceDimension::ProcessorNum, 8.0f},
        {DeviceDimension::ProcessorFreq, 2400.0f},
        {DeviceDimension::Timezone, 5.5},
        {DeviceDimension::ThresholdRAM, 3907.0f},
        {DeviceDimension::DisplayHz, 90.0f},
        {DeviceDimension::AspectRatio, 2400.0f / 1080.0f},
        {DeviceDimension::Processor, std::string("ARM64 FP ASIMD")},
        {DeviceDimension::GPUVendor, std::string("ARM")},
        {DeviceDimension::GPUModel, std::string("Mali-G78")},
        {DeviceDimension::DeviceBrand, std::string("Galaxy")},
        {DeviceDimension::DeviceModel, std::string("S21")},
        {DeviceDimension::ReportedGeo, std::string("IN")},
        {DeviceDimension::Is64Bit, true},
        {DeviceDimension::IsTablet, false},
        {DeviceDimension::IsT1Graphics, true},
        {DeviceDimension::IsBlueStacks, false},
        {DeviceDimension::TotalDisk, {}},
        {DeviceDimension::AvailDisk, {}},
        {DeviceDimension::None, {}},
        {DeviceDimension::Continuous, {}},
        {static_cast<DeviceDimension>(0x40000), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.dim));
        const std::any value = DeviceDimensions::QueryValue(facts, c.dim);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (!value.has_value()) continue;
        // Ends the test on a type mismatch, so the casts of the expected value below cannot throw.
        ASSERT_EQ(value.type(), c.expected.type());
        // The pointer form of any_cast gives null for another type, so of these four branches just
        // the one for the held type compares.
        if (const auto* f = std::any_cast<float>(&value)) {
            EXPECT_FLOAT_EQ(*f, std::any_cast<float>(c.expected));
        }
        if (const auto* d = std::any_cast<double>(&value)) {
            EXPECT_DOUBLE_EQ(*d, std::any_cast<double>(c.expected));
        }
        if (const auto* t = std::any_cast<std::string>(&value)) {
            EXPECT_EQ(*t, std::any_cast<std::string>(c.expected));
        }
        if (const auto* b = std::any_cast<bool>(&value)) {
            EXPECT_EQ(*b, std::any_cast<bool>(c.expected));
        }
    }
}

}  // namespace
}  // namespace Quellix::Ostrel
