#pragma once
// One headless run of the analytics client: a fresh engine with a manual
// clock, the scene hub, the log facade, scripted device facts, the settings
// asset written into the resource folder and preloaded, and the client's
// load-time hook. Launch runs the hook, the first scene and the first focus
// gain. The client's state is reset before and after.

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/TimeSpan.h"
#include "core/device/CountryLookup.h"
#include "core/device/DeviceSpy.h"
#include "core/device/GeoIP.h"
#include "core/log/Qonsole.h"
#include "core/scene/ActiveScene.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/runtime/Engine.h"
#include "engine/web/WebService.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/RecordMap.h"
#include "framework/ztr/ZelkorCloud.h"
#include "tests/support/HeadlessEngine.h"

namespace Quellix::ZTR::testing {

// A phone: "Pixel 7" by "Pixel", region NZ, English, two hours east of UTC,
// 1000 MB of memory of which usedMiB is in use; no Android bridge, so the
// advertising and Android IDs, the carrier and the browser are empty.
struct PhoneSources : Ostrel::DeviceSources {
    explicit PhoneSources(std::shared_ptr<int64_t> used) : usedMiB(std::move(used)) {}
    engine::SystemFacts System() const override {
        engine::SystemFacts facts;
        facts.deviceModel = "Pixel 7";
        facts.region = "NZ";
        facts.systemMemorySize = 1000;
        return facts;
    }
    std::optional<int64_t> SampleSystemRAM() const override { return *usedMiB * 1'048'576; }
    base::TimeSpan LocalUtcOffset(const base::DateTime&) const override { return base::TimeSpan::FromHours(2); }
    std::shared_ptr<int64_t> usedMiB;
};

struct Settings {
    std::string postLog = "https://cloud.zelkor.invalid/analytics/sendRawData";
    std::string postLogBatch = "https://cloud.zelkor.invalid/analytics/sendRawDataBatch";
    std::string userDatabase = "https://cloud.zelkor.invalid/analytics/getBirthdate";
    int timeout = 30;
    int capacity = 5;
    std::string interval = "10s";
    std::string grace = "60s";
    std::string apiKey = "test-key";
    std::string bundle = "com.quellix.test";
    bool autoInitialize = true;
    bool autoLoad = true;
    bool autoUpload = true;

    std::string Json() const;
};

class ZtrTestbed {
public:
    struct Options {
        std::optional<Settings> settings = Settings();
        // Offline unless told otherwise: nothing leaves the machine by mistake.
        std::optional<engine::NetworkReachability> reachability = engine::NetworkReachability::NotReachable;
        // Where the country lookup asks; empty: a closed loopback port.
        std::string countryServer;
        // The persistent data folder; empty: the engine's fresh one.
        std::filesystem::path persistent;
        // Runs in the first scene's builder: after the hook, before the first focus gain.
        std::function<void()> inFirstScene;
        std::string applicationIdentifier = "com.quellix.app";
    };

    ZtrTestbed() : ZtrTestbed(Options()) {}
    explicit ZtrTestbed(Options options);
    ~ZtrTestbed();
    ZtrTestbed(const ZtrTestbed&) = delete;
    ZtrTestbed& operator=(const ZtrTestbed&) = delete;

    void Launch();
    void Step(int64_t frames = 1) { h.Step(frames); }
    // Focus lost, then gained after `away` seconds of the clock.
    void Away(double seconds);
    void SetReachable(bool reachable);
    std::shared_ptr<LogQueue> Queue() const { return ZelkorCloud::Queue(); }
    std::string SpoolFolder() const { return ZelkorCloud::LogDirectory(); }
    // The files of the spool folder by name, temporary files included.
    std::vector<std::string> SpoolFiles() const;
    // The records of the queue by type ("e", "s", "c"), in order.
    std::vector<RecordMap> Queued(std::string_view type = {}) const;

    std::vector<std::string> Logged(engine::LogType type) const { return h.LoggedMessages(type); }

    static Options WithOptions(std::function<void(Options&)> change) {
        Options options;
        change(options);
        return options;
    }

    Options options;
    engine::testing::HeadlessEngine h;
    std::shared_ptr<int64_t> usedMiB = std::make_shared<int64_t>(100);
};

// A record's column, or none.
const std::any& Column(const RecordMap& record, std::string_view column);
std::string Text(const RecordMap& record, std::string_view column);
int64_t Integer(const RecordMap& record, std::string_view column);
bool Flag(const RecordMap& record, std::string_view column);
// The record's members by name, sorted.
std::vector<std::string> Columns(const RecordMap& record);
// The columns of every record of the testbed's phone (its empty facts
// absent) and the names given, sorted: a record's expected Columns.
std::vector<std::string> ColumnsWith(std::vector<std::string> names);
// The JSON text of a record as the queue sends it.
std::string JsonOf(const RecordMap& record);

// Ticks of a UTC date and time.
int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace Quellix::ZTR::testing
