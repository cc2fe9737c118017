/*
 * Builds one run of the client on a headless engine, drives it and reads back what it queued or
 * wrote. The constructor resets the client, installs the fake device and country lookup, writes
 * Settings as a JSON asset and registers the load hooks; nothing of the client starts until
 * Launch. The client, device and lookup state is static and shared by the whole process, so two
 * runs must not overlap, and the destructor takes it down again. The free functions read single
 * columns of a record and give a recognisable value when one is missing or has another type.
 */
#include "tests/framework/ztr/ZtrTestbed.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "base/DateTime.h"
#include "core/json/LeanJson.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/Schema.h"

namespace Quellix::ZTR::testing {

namespace {

// Serializing adds the quotes and escapes the content, so a setting with a quote or backslash
// still gives a valid asset.
std::string Quoted(const std::string& text) { return Ostrel::LeanJson::Serialize(text, false); }

engine::testing::HeadlessEngine::Options EngineOptions(const ZtrTestbed::Options& options) {
    engine::testing::HeadlessEngine::Options engineOptions;
    engineOptions.application.identifier = options.applicationIdentifier;
    engineOptions.application.version = "3.2.1";
    engineOptions.application.persistentDataPath = options.persistent;
    return engineOptions;
}

}  // namespace

// Fields not written here, such as the country lookup's interval and the editor's endpoints, are
// left to the client's defaults. The intervals go in as texts with a unit, such as "10s", and are
// parsed on loading.
std::string Settings::Json() const {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    return std::string("{") + "\"m_ClientVersion\":\"2.4.1-beta\"," + "\"m_AppBundleID\":" + Quoted(bundle) +
           ",\"m_APIKey\":" + Quoted(apiKey) + ",\"m_AutoInitialize\":" + flag(autoInitialize) +
           ",\"m_AutoLoadLogsFromDisk\":" + flag(autoLoad) + ",\"m_AutoStartRuntimeUploading\":" + flag(autoUpload) +
           ",\"m_RuntimeUploadInterval\":" + Quoted(interval) + ",\"m_MultitaskGraceInterval\":" + Quoted(grace) +
           ",\"m_LogQueueCapacity\":" + std::to_string(capacity) + ",\"m_Endpoints\":{\"PostLog\":" + Quoted(postLog) +
           ",\"PostLogBatch\":" + Quoted(postLogBatch) + ",\"UserDatabase\":" + Quoted(userDatabase) +
           ",\"Timeout\":" + std::to_string(timeout) + "}}";
}

// The engine options are read from the member, since o has been moved from. This relies on options
// being declared before h in the class.
ZtrTestbed::ZtrTestbed(Options o) : options(std::move(o)), h(EngineOptions(options)) {
    ZelkorCloud::Advanced::ResetClient();
    Ostrel::ActiveScene::RegisterActiveSceneListener();
    // The device shares the usedMiB pointer, so a test that writes through it changes the next
    // memory sample.
    Ostrel::DeviceSpy::Install(std::make_unique<Ostrel::DeviceFacts>(std::make_unique<PhoneSources>(usedMiB)));
    h.engine().web().SetInternetReachability(options.reachability);
    const std::string country = options.countryServer.empty() ? "http://127.0.0.1:9" : options.countryServer;
    Ostrel::DeviceSpy::GeoIP::Install(std::make_unique<Ostrel::CountryLookup>(
        h.engine().web(), Ostrel::CountryLookupSettings{country, "0123456789abcdef0123456789abcdef"}));
    // Has to be on disk before Launch, when assets are preloaded.
    if (options.settings) h.WriteAsset("ZelkorCloud.asset", options.settings->Json());
    ZelkorCloud::RegisterLoadHooks(h.engine());
}

ZtrTestbed::~ZtrTestbed() {
    // The quitting notification still finds the client's state of the run.
    if (h.engine().launched() && !h.engine().shutDown()) h.engine().Shutdown();
    ZelkorCloud::Advanced::ResetClient();
    // The lookup refers to the engine's web service. It is removed here while h still exists, as
    // members are destroyed only after this body.
    Ostrel::DeviceSpy::GeoIP::Install(nullptr);
    Ostrel::DeviceSpy::Install(nullptr);
}

void ZtrTestbed::Launch() {
    engine::ScriptableObject::CreateInstance<Ostrel::Qonsole>();
    h.AddScene("Start", [this](engine::Scene) {
        // Calling an empty std::function throws, so the unset hook is tested first.
        if (options.inFirstScene) options.inFirstScene();
    });
    h.Launch();
}

void ZtrTestbed::Away(double seconds) {
    h.engine().NotifyFocus(false);
    // No frame is stepped while away; only the clock moves. With the default grace of 60 s, 1 s
    // resumes the session and 90 s starts a new one.
    h.clock().AdvanceSeconds(seconds);
    h.engine().NotifyFocus(true);
}

void ZtrTestbed::SetReachable(bool reachable) {
    h.engine().web().SetInternetReachability(reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : engine::NetworkReachability::NotReachable);
}

std::vector<std::string> ZtrTestbed::SpoolFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    // The error code overload does not throw: a spool folder that does not exist yet simply gives
    // an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(SpoolFolder(), error)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<RecordMap> ZtrTestbed::Queued(std::string_view type) const {
    std::vector<RecordMap> records;
    for (const RecordMap& record : ZelkorCloud::LogQueue()) {
        // The result shares the queue's records and does not copy them.
        if (type.empty() || Text(record, "type") == type) records.push_back(record);
    }
    return records;
}

const std::any& Column(const RecordMap& record, std::string_view column) {
    // One static empty value serves null records and absent columns alike, so the returned
    // reference stays valid. A found column's reference lives only as long as its record.
    static const std::any none;
    const std::any* value = record ? record->FindPtr(std::string(column)) : nullptr;
    return value != nullptr ? *value : none;
}

std::string Text(const RecordMap& record, std::string_view column) {
    // The pointer form of any_cast yields null on another type instead of throwing. The marker
    // text keeps a missing column apart from an empty one.
    const auto* text = std::any_cast<std::string>(&Column(record, column));
    return text != nullptr ? *text : std::string("<no text>");
}

int64_t Integer(const RecordMap& record, std::string_view column) {
    // The type must match exactly: a column stored as a plain int also gives INT64_MIN.
    const auto* integer = std::any_cast<int64_t>(&Column(record, column));
    return integer != nullptr ? *integer : INT64_MIN;
}

bool Flag(const RecordMap& record, std::string_view column) {
    const auto* flag = std::any_cast<bool>(&Column(record, column));
    // False is a real answer, so no return value could mark a missing flag; the test is failed
    // here instead.
    EXPECT_NE(flag, nullptr) << column;
    return flag != nullptr && *flag;
}

std::vector<std::string> Columns(const RecordMap& record) {
    std::vector<std::string> names;
    // Needs a record that is not null, unlike the column readers above.
    record->ForEachEntry([&](const std::string& key, const std::any&) { names.push_back(key); });
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ColumnsWith(std::vector<std::string> names) {
    static const char* const everyRecord[] = {
        "app_ver",      "at",          "at_millis",   "birth_date",        "brand",       "bundle_id",
        "country",      "data_conn",   "device_new",  "device_timezone",   "device_uuid", "has_push",
        "install_uuid", "language",    "library_ver", "limit_advertising", "model",       "os_ver",
        "platform",     "push_status", "type",        "user_type",         "uuid"};
    // Names are added without removing duplicates, so a caller that repeats a common column gets
    // it twice and the comparison fails.
    names.insert(names.end(), std::begin(everyRecord), std::end(everyRecord));
    std::sort(names.begin(), names.end());
    return names;
}

std::string JsonOf(const RecordMap& record) { return ClientJson::Write(record); }

int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
    return base::DateTime(year, month, day, hour, minute, second, base::DateTimeKind::Utc).Ticks();
}

}  // namespace Quellix::ZTR::testing
