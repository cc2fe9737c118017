// The analytics client's records against the same records made with
// nlohmann-json in the same run: logging an event with ten attributes and
// five custom dimensions into the upload queue (the record made with its
// base, per-record and event columns, and queued), and writing a batch of
// five records as the batch upload's body. Both sides compute the same
// values (uuid, time text, connection); only the containers and the writer
// differ. After warm-up the client's maps all come from its pool: the
// counter maps_made_per_event says so.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "core/device/DeviceSpy.h"
#include "core/text/Strings.h"
#include "engine/resources/ScriptableObject.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "engine/web/WebService.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/PushDeliveryStyle.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/ZelkorCloud.h"

namespace {

using namespace Quellix::ZTR;

constexpr int kRecycleEvery = 256;

// An engine, offline, with the client set up (not ready to upload: nothing
// leaves the queue but what the benchmark takes out) and five dimensions.
class Client {
public:
    Client() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornak-bench-ztr-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_Folder = pattern;
        engine::EngineSettings settings;
        settings.application.persistentDataPath = m_Folder / "persistent";
        settings.application.temporaryCachePath = m_Folder / "cache";
        settings.application.identifier = "com.quellix.bench";
        settings.application.version = "3.2.1";
        settings.assetsPath = m_Folder / "assets";
        settings.logToConsole = false;
        std::filesystem::create_directories(settings.assetsPath);
        m_Engine = std::make_unique<engine::Engine>(std::move(settings));
        m_Engine->web().SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::ScriptableObject::CreateInstance<ZelkorCloud>();  // its set-up makes the queue
        ZelkorCloud::Queue()->SetQueueCap(0);
        Schema::InitBaseLog(false);
        for (int d = 0; d < 5; ++d)
            ZelkorCloud::Dimensions().Set("dimension_" + std::to_string(d), std::string("value"));
    }
    ~Client() {
        m_Engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // What a successful upload does: the queued records let go, their maps back in the pool.
    static void Recycle() {
        RecordList records = ZelkorCloud::LogQueue();
        ZelkorCloud::Queue()->Drop();
        InternalPools::ReturnChildren(records);
    }

private:
    std::filesystem::path m_Folder;
    std::unique_ptr<engine::Engine> m_Engine;
};

Client& TheClient() {
    static Client client;
    return client;
}

const char* const kAttributeNames[10] = {"game_count", "level", "mass",    "skin_id", "place",
                                         "duration",   "kills", "revives", "mode",    "is_first"};

void LogGameEnd() {
    RecordMap attributes = InternalPools::GetMap(10);
    for (int a = 0; a < 10; ++a) attributes->Set(kAttributeNames[a], int64_t{a});
    ZelkorCloud::Advanced::LogEvent("Game_End", std::move(attributes));
}

void Ztr_LogEvent(benchmark::State& state) {
    TheClient();
    for (int warm = 0; warm < 2; ++warm) {
        for (int i = 0; i < kRecycleEvery; ++i) LogGameEnd();
        Client::Recycle();
    }
    int64_t sinceRecycle = 0;
    const int64_t madeBefore = InternalPools::Counted().made;
    for (auto _ : state) {
        LogGameEnd();
        if (++sinceRecycle == kRecycleEvery) {
            state.PauseTiming();
            Client::Recycle();
            sinceRecycle = 0;
            state.ResumeTiming();
        }
    }
    Client::Recycle();
    state.counters["maps_made_per_event"] =
        static_cast<double>(InternalPools::Counted().made - madeBefore) / static_cast<double>(state.iterations());
}

// The same record as a nlohmann-json object: base columns copied, per-record
// columns computed as the client computes them.
template <class Json>
Json BaseAsJson() {
    return Json::parse(ClientJson::Write(Schema::BaseLog()));
}

template <class Json>
void Nlohmann_LogEvent(benchmark::State& state) {
    TheClient();
    const Json base = BaseAsJson<Json>();
    Json dimensions = Json::object();
    for (int d = 0; d < 5; ++d) dimensions["dimension_" + std::to_string(d)] = "value";
    std::vector<Json> queue;
    int64_t nth = 0;
    for (auto _ : state) {
        Json attributes = Json::object();
        for (int a = 0; a < 10; ++a) attributes[kAttributeNames[a]] = int64_t{a};
        Json record = base;
        record["data_conn"] = Schema::GetDataConnString();
        record["has_push"] = ZelkorCloud::PushStyle() != PushDeliveryStyle::Disabled;
        record["limit_advertising"] = Quellix::Ostrel::DeviceSpy::IsTrackingLimited();
        record["push_status"] = std::string(PushDeliveryStyles::ToValue(ZelkorCloud::PushStyle()));
        record["uuid"] = Quellix::Ostrel::Strings::MakeGUID();
        const int64_t now = base::DateTime::UtcNow().Ticks();
        record["type"] = "e";
        record["at"] = Schema::FormatTime(now);
        record["at_millis"] = Schema::UnixMillis(now);
        record["name"] = "Game_End";
        record["nth"] = ++nth;
        record["session_uuid"] = nullptr;
        record["custom"] = std::move(attributes);
        record["custom_dimensions"] = dimensions;
        queue.push_back(std::move(record));
        if (queue.size() == kRecycleEvery) {
            state.PauseTiming();
            queue.clear();
            state.ResumeTiming();
        }
    }
}

RecordList FiveRecords() {
    TheClient();
    for (int i = 0; i < 5; ++i) LogGameEnd();
    RecordList records = ZelkorCloud::LogQueue();
    ZelkorCloud::Queue()->Drop();
    return records;
}

void Ztr_WriteBatch(benchmark::State& state) {
    const RecordList records = FiveRecords();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string body = ClientJson::WriteBatch(records);
        bytes = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

template <class Json>
void Nlohmann_WriteBatch(benchmark::State& state) {
    const Json batch = Json::parse(ClientJson::WriteBatch(FiveRecords()));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string body = batch.dump();
        bytes = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(Ztr_LogEvent);
BENCHMARK(Nlohmann_LogEvent<nlohmann::json>)->Name("Nlohmann_LogEvent/json");
BENCHMARK(Nlohmann_LogEvent<nlohmann::ordered_json>)->Name("Nlohmann_LogEvent/ordered_json");
BENCHMARK(Ztr_WriteBatch);
BENCHMARK(Nlohmann_WriteBatch<nlohmann::json>)->Name("Nlohmann_WriteBatch/json");
BENCHMARK(Nlohmann_WriteBatch<nlohmann::ordered_json>)->Name("Nlohmann_WriteBatch/ordered_json");

}  // namespace

BENCHMARK_MAIN();
