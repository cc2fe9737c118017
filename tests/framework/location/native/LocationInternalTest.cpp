// The country lookup's replies from the loopback service: the country with
// its refresh date, or the region fallback for every kind of failure.

#include "framework/location/LocationInternal.h"

#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/app/ApplicationContext.h"
#include "framework/location/Location.h"
#include "framework/location/LocationFeature.h"
#include "framework/threading/GlobalDispatcher.h"
#include "tests/support/AttachedDevice.h"
#include "tests/support/FrameworkAssets.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/native/FrameworkServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Quellix::Location {
namespace {

using testing::FrameworkServices;
using testing::MakeAsset;

// Plays one scripted server reply after another through the feature's Init and checks what
// remains: the country heard, the completed flag, the cached country and the refresh stamp. The
// attached device reports AT, so that value marks a fallback, while NZ or DE can come only from a
// reply. The feature and the loopback server share one service asset, and each reply must be
// scripted before Init sends the request.
class LocationInternalTest : public ::testing::Test {
protected:
    // The device is attached in the initializer list, before the scene runs. The feature gets the
    // service only after that is pointed at the loopback server, and the listener is in place
    // before any Init.
    LocationInternalTest() : device(Austrian()) {
        h.AddScene("Start",
                   [](engine::Scene) { engine::GameObject::Create("root").AddComponent<ApplicationContext>(); });
        h.Launch();
        h.Step();
        service = MakeAsset<Service>();
        service->Config.ServicePath = "quellixLocation/getCountry.php";
        services.PointAt(*service);
        feature = MakeAsset<LocationFeature>();
        feature->locationService = service;
        fetched = Location::OnLocationFetched().Add([this](const std::string& country) { heard.push_back(country); });
    }
    // The listener captures this fixture and the event outlives it, so it is removed before the
    // members go.
    ~LocationInternalTest() override {
        Location::OnLocationFetched().Remove(fetched);
        GlobalDispatcher::Shutdown();
    }
    // Static because it supplies the argument for device, the first member to be built.
    static platform::AndroidDeviceSettings Austrian() {
        platform::AndroidDeviceSettings settings;
        settings.country = "AT";
        return settings;
    }

    // Declared ahead of the engine so that the device is there when h is built and goes away only
    // after it.
    testing::AttachedDevice device;
    engine::testing::HeadlessEngine h;
    FrameworkServices services;
    engine::Ref<Service> service;
    engine::Ref<LocationFeature> feature;
    base::EventToken fetched;
    std::vector<std::string> heard;
};

TEST_F(LocationInternalTest, RepliesGiveTheCountryOrTheRegionFallback) {
    struct Case {
        const char* name;
        FrameworkServices::Reply reply;
        const char* heard;
        bool completed;
        // The stored refresh date in seconds since 1970; 0 stands for no stamp, since the
        // preferences are cleared before each row.
        std::int32_t stamp;  // afterwards
    };
    // Midnight UTC on 2024-02-01 is 1706745600, and six hours add 21600 to give 1706767200. The
    // date is stored before the country is read, so a reply with only a date leaves its stamp and
    // still falls back. An unreadable date, or one in 2100 that does not fit 32-bit seconds,
    // rejects the whole reply even though its country is valid.
    const Case cases[] = {
        {"country and refresh date",
         FrameworkServices::Json(
             R"({"status":"ok","result":{"countryCode":"NZ","refreshDate":"2024-02-01T00:00:00Z"}})"),
         "NZ", true, 1'706'745'600},
        {"a date without a zone is taken as UTC",
         FrameworkServices::Json(
             R"({"status":"ok","result":{"countryCode":"NZ","refreshDate":"2024-02-01 06:00:00"}})"),
         "NZ", true, 1'706'767'200},
        {"no refresh date: the stamp stays",
         FrameworkServices::Json(R"({"status":"ok","result":{"countryCode":"DE"}})"), "DE", true, 0},
        {"no result", FrameworkServices::Json(R"({"status":"ok"})"), "AT", false, 0},
        {"a refresh date but no country is stored first",
         FrameworkServices::Json(R"({"status":"ok","result":{"refreshDate":"2024-02-01"}})"), "AT", false,
         1'706'745'600},
        {"a refresh date that is no date",
         FrameworkServices::Json(R"({"status":"ok","result":{"countryCode":"NZ","refreshDate":"soon"}})"), "AT", false,
         0},
        {"a refresh date past 2038",
         FrameworkServices::Json(R"({"status":"ok","result":{"countryCode":"NZ","refreshDate":"2100-01-01"}})"), "AT",
         false, 0},
        {"a country code that is no text", FrameworkServices::Json(R"({"status":"ok","result":{"countryCode":554}})"),
         "AT", false, 0},
        {"an error member", FrameworkServices::Json(R"({"error":{"message":"Unknown app"}})"), "AT", false, 0},
        {"a failed status", FrameworkServices::Json(R"({"status":"fail","result":{"countryCode":"NZ"}})"), "AT", false,
         0},
        {"no status", FrameworkServices::Json(R"({"result":{"countryCode":"NZ"}})"), "AT", false, 0},
        {"the error line", FrameworkServices::ErrorLine(403, "Forbidden"), "AT", false, 0},
        {"an HTTP error", FrameworkServices::Status(503, R"({"status":"ok","result":{"countryCode":"NZ"}})"), "AT",
         false, 0},
        {"not JSON", FrameworkServices::Lines({"NZ"}), "AT", false, 0},
        {"a dropped connection", FrameworkServices::Dropped(FrameworkServices::Drop::BeforeStatusLine), "AT", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the country and stamp of the row before, so that Init has to ask the server and
        // a stamp of 0 really means that nothing was stored.
        engine::PlayerPrefs::DeleteAll();
        heard.clear();
        services.Script(*service, c.reply);
        testing::NullContext context;
        feature->Init(context);
        ASSERT_TRUE(FrameworkServices::Settle(h));
        // Comparing the whole list also shows that the listener is called exactly once for each
        // reply, whether it succeeds or fails.
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(Location::IsRequestCompleted(), c.completed);
        // The fallback country is passed on but never cached; otherwise a failed lookup could
        // later pass for an answer.
        EXPECT_EQ(engine::PlayerPrefs::GetString(LocationInternal::CachedLocationKey), c.completed ? c.heard : "");
        EXPECT_EQ(engine::PlayerPrefs::GetInt(LocationInternal::ExpirationTimestampKey), c.stamp);
        // Each failure has to release the client too, since the next row sends its request through
        // the same feature.
        EXPECT_FALSE(Location::Client()->IsRequesting());
    }
    // The lookup posts a single field, appName, which is sent even when it is empty.
    EXPECT_EQ(FrameworkServices::FormFields(services.RequestsTo(*service).back()),
              (FrameworkServices::Form{{"appName", ""}}));
}

}  // namespace
}  // namespace Quellix::Location
