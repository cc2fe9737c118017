#pragma once
// The in-house analytics client: the settings asset (one loaded instance,
// on the launch preload list) and the static facade the game logs through.
// Every logged event, and every session start and close, becomes a record
// (Schema) that waits in the upload queue (LogQueue) until it reaches the
// back end; the queue keeps a copy on disk while the app is in the
// background or offline. The facade follows the engine's focus, low-memory
// and quit notifications from a load-time hook that runs before the first
// scene. Failures are reported through the core library's log facade.
// Main thread only.
//
//   ZelkorCloud::Advanced::LogEvent("Game_Start", attributes);   // the analytics network's entry point
//   ZelkorCloud::Dimensions().Set("skin", std::string("doggy"));

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/FieldTable.h"
#include "core/components/AssetSingleton.h"
#include "core/events/VoidEvent.h"
#include "core/time/SerialVersion.h"
#include "core/time/SerialVersionField.h"
#include "core/time/TimeInterval.h"
#include "core/time/TimeIntervalField.h"
#include "framework/ztr/DimensionMap.h"
#include "framework/ztr/EgressFailurePolicy.h"
#include "framework/ztr/Endpoints.h"
#include "framework/ztr/EventBuilder.h"
#include "framework/ztr/EventMap.h"
#include "framework/ztr/PushDeliveryStyle.h"
#include "framework/ztr/RecordMap.h"

namespace engine {
class Engine;
}

namespace Quellix::ZTR {

class LogQueue;
class SessionMan;

// How endpoints are treated while running inside the editor; the running app never reads it.
enum class EditorPolicy : int32_t { None = 0, Pass = 1, Override = 2 };
VORNAK_ENUM_NAMES(EditorPolicy, None, Pass, Override)

class ZelkorCloud : public Ostrel::AssetSingleton<ZelkorCloud> {
public:
    static const Ostrel::TimeInterval DEFAULT_MULTITASK_GRACE;  // 60 s
    static const Ostrel::TimeInterval DEFAULT_GEOIP_GRACE;      // 30 days
    static constexpr PushDeliveryStyle DEFAULT_PN_STYLE = PushDeliveryStyle::Prominently;
    // Seconds: every country lookup's time-out, and the uploads' by default.
    static constexpr int32_t DEFAULT_WWW_TIMEOUT = 30;
    // The back end of the code's defaults; the shipped asset names the real one.
    static constexpr std::string_view DEFAULT_HOST = "https://cloud.zelkor.invalid";

    // The settings, with the defaults of construction.
    Ostrel::SerialVersion m_ClientVersion;
    std::string m_AppBundleID;
    std::string m_APIKey;
    bool m_AutoInitialize = true;
    bool m_AutoLoadLogsFromDisk = true;
    bool m_AutoStartRuntimeUploading = true;
    Ostrel::TimeInterval m_RuntimeUploadInterval = Ostrel::TimeInterval::OfSeconds(10);
    Ostrel::TimeInterval m_MultitaskGraceInterval = Ostrel::TimeInterval::OfSeconds(60);
    Ostrel::TimeInterval m_GeoIPRequestInterval = Ostrel::TimeInterval::OfDays(30);
    int32_t m_LogQueueCapacity = 5;
    ZTR::Endpoints m_Endpoints = MakeEndpoints("/analytics/sendRawData", "/analytics/sendRawDataBatch");
    EditorPolicy m_EndpointsEditorPolicy = EditorPolicy::Pass;
    ZTR::Endpoints m_EndpointsInEditor = MakeEndpoints("/analytics/sendTest", "/analytics/sendBatchTest");
    Ostrel::VoidEvent m_OnLogsSent;

    // Logging -------------------------------------------------------------

    // The stored template of that name, or a bare event.
    static void LogEvent(std::string_view eventName);
    static EventBuilder BuildEvent(std::string_view eventName, std::string_view basedOn);
    static EventBuilder BuildEvent(std::string_view eventName, const EventBuilder& basedOn);
    static EventBuilder GetEventTemplate(std::string_view eventName);
    static void ReceiveEventTemplate(EventBuilder builder);
    // Its pool maps go back to the pool; true when one was removed.
    static bool DeleteEventTemplate(std::string_view eventName);
    // The logging step; pool maps of a builder that is no template go back to the pool.
    static void ReceiveLogEvent(EventBuilder& builder);
    static void ReceiveLogEvent(EventBuilder&& builder) { ReceiveLogEvent(builder); }
    static void NotifyPushPreference(PushDeliveryStyle style);
    static void SendLogsNow(EgressFailurePolicy policy = EgressFailurePolicy::Default);
    // The custom dimensions of every later record.
    static DimensionMap& Dimensions();
    // Writes value into every queued record that already has the base column.
    static void BackFillSchemaValue(const std::string& column, const std::any& value);
    // Raises m_OnLogsSent of the loaded settings (after each successful upload).
    static void NotifyLogsSent();

    // State ----------------------------------------------------------------

    static const std::string& AppBundleID();
    static const std::string& APIKey();
    static bool IsReadyToUpload();
    static PushDeliveryStyle PushStyle();
    static const ZTR::Endpoints& Endpoints();
    static ZTR::SessionMan& SessionMan();
    // The persistent data folder followed by "/ztr/logs".
    static std::string LogDirectory();
    // The records waiting; empty without a queue or once collection is disabled.
    static const RecordList& LogQueue();
    // The queue itself, none before the first set-up and after quit (tests and tools).
    static std::shared_ptr<ZTR::LogQueue> Queue();

    class Advanced {
    public:
        // The analytics network's entry point. A pool map is handed over
        // (cleared and taken back once logged); a caller's dictionary is only read.
        static void LogEvent(std::string eventName, EventMap attributes);
        static void LogEvent(std::string eventName, RecordMap attributes) {
            LogEvent(std::move(eventName), EventMap(std::move(attributes)));
        }
        static void LogEvent(std::string eventName, const CallerMap& attributes) {
            LogEvent(std::move(eventName), EventMap::Borrow(attributes));
        }
        static const Ostrel::SerialVersion& ClientVersion();
        static bool IsCollectionDisabled();
        static Ostrel::TimeInterval MultitaskGraceInterval();
        static Ostrel::TimeInterval GeoIPRequestInterval();
        // Forgets the run's state as a new process starts without it: the
        // queue, sessions, base columns, dimensions, templates and pool (a
        // fresh engine in the same process, as tests make).
        static void ResetClient();
    };

    // Life cycle -----------------------------------------------------------

    // The asset on the launch preload list, and the load-time hook.
    static void RegisterLoadHooks(engine::Engine& engine);
    // The hook: runs once when the program is loaded, before the first scene.
    static void SetupStaticEvents();
    void SetupAPIRequirements(bool squelch);
    void RefreshLogQueueConfig();

    static void OnFocusChanged(bool hasFocus);
    static void OnLowMemory();
    static void OnQuitting();

    // The editing tool's checks when the asset changes.
    void OnValidate() override;

protected:
    void OnEnable() override;

private:
    static ZTR::Endpoints MakeEndpoints(std::string_view postLog, std::string_view postLogBatch);
    static void AfterMultitaskIn();
    static void BeforeMultitaskOut();
    static void QueueRecord(RecordMap record);
};

VORNAK_FIELDS_DERIVED(ZelkorCloud, Ostrel::AssetSingleton<ZelkorCloud>, m_ClientVersion, m_AppBundleID, m_APIKey,
                      m_AutoInitialize, m_AutoLoadLogsFromDisk, m_AutoStartRuntimeUploading, m_RuntimeUploadInterval,
                      m_MultitaskGraceInterval, m_GeoIPRequestInterval, m_LogQueueCapacity, m_Endpoints,
                      m_EndpointsEditorPolicy, m_EndpointsInEditor, m_OnLogsSent)

}  // namespace Quellix::ZTR
