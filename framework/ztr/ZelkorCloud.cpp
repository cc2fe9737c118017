/*
 * Holds one client state for the process and lets the application's focus, memory and quit
 * notifications drive it. A load hook subscribes the handlers and configures the queue; gaining
 * focus starts or resumes a session and the uploads, losing it writes sessions and queue to disk,
 * and quitting ends collection. A logged event draws a number from the session counter, becomes a
 * record through Schema and goes to the queue. Automatic loading and uploading wait until
 * SetupAPIRequirements has accepted the application ID, the key and the endpoints. The settings
 * instance may be missing, so the static methods test for it.
 */
#include "framework/ztr/ZelkorCloud.h"

#include <utility>

#include "core/collections/HashMap.h"
#include "core/device/DeviceSpy.h"
#include "core/log/Qonsole.h"
#include "core/scene/ActiveScene.h"
#include "engine/application/Application.h"
#include "engine/application/LoadTimeHooks.h"
#include "engine/resources/ResourceStore.h"
#include "engine/runtime/Engine.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/LogQueue.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/SessionMan.h"

namespace Quellix::ZTR {

// Both defaults apply when no settings instance is loaded; otherwise the instance's own fields are
// used.
const Ostrel::TimeInterval ZelkorCloud::DEFAULT_MULTITASK_GRACE = Ostrel::TimeInterval::OfSeconds(60);
const Ostrel::TimeInterval ZelkorCloud::DEFAULT_GEOIP_GRACE = Ostrel::TimeInterval::OfDays(30);

namespace {

// The facade's state for the run.
struct ClientState {
    // Set at quitting; from then on events, focus changes and uploads are ignored until
    // ResetClient replaces the state.
    bool disableLocalCollection = false;
    // Once true, further set-up calls refresh the queue's configuration and leave key and
    // endpoints as they are.
    bool readyToUpload = false;
    std::string apiKey;
    std::string appID;
    PushDeliveryStyle pushStyle = ZelkorCloud::DEFAULT_PN_STYLE;
    SessionMan sessionMan;
    Endpoints endpoints;
    // Null until RefreshLogQueueConfig first runs, and again after OnQuitting, so users test it
    // first.
    std::shared_ptr<LogQueue> logQueue;
    Ostrel::HashMap<std::string, EventBuilder> templateEvents;
};

// Built on first use, so a caller during static initialisation still finds a constructed state.
ClientState& State() {
    static ClientState state;
    return state;
}

Ostrel::LogContext ContextOf(const ZelkorCloud* settings) { return Ostrel::LogContext(settings); }

}  // namespace

ZTR::Endpoints ZelkorCloud::MakeEndpoints(std::string_view postLog, std::string_view postLogBatch) {
    const std::string host(DEFAULT_HOST);
    ZTR::Endpoints endpoints;
    endpoints.VerifyAPI = host + "/analytics/verifyApiKey";
    endpoints.PostLog = host + std::string(postLog);
    endpoints.PostLogBatch = host + std::string(postLogBatch);
    endpoints.UserDatabase = host + "/analytics/getBirthdate";
    return endpoints;
}

// Logging -----------------------------------------------------------------------

void ZelkorCloud::LogEvent(std::string_view eventName) {
    EventBuilder found;
    // The builder found here carries the template flag, so ReceiveLogEvent keeps its maps out of
    // the pool and the template can be logged again.
    if (State().templateEvents.Find(std::string(eventName), found)) {
        ReceiveLogEvent(found);
    } else {
        ReceiveLogEvent(EventBuilder(std::string(eventName)));
    }
}

void ZelkorCloud::Advanced::LogEvent(std::string eventName, EventMap attributes) {
    ReceiveLogEvent(EventBuilder(std::move(eventName), std::move(attributes)));
}

EventBuilder ZelkorCloud::BuildEvent(std::string_view eventName, std::string_view basedOn) {
    EventBuilder stored;
    // An unknown template is no error: the event then starts with nothing but its name.
    if (State().templateEvents.Find(std::string(basedOn), stored)) return stored.MakeClone(eventName);
    return EventBuilder(std::string(eventName));
}

EventBuilder ZelkorCloud::BuildEvent(std::string_view eventName, const EventBuilder& basedOn) {
    if (basedOn.HasName()) return basedOn.MakeClone(eventName);
    return EventBuilder(std::string(eventName));
}

EventBuilder ZelkorCloud::GetEventTemplate(std::string_view eventName) {
    EventBuilder stored;
    if (State().templateEvents.Find(std::string(eventName), stored)) return stored;
    return EventBuilder(std::string(eventName));
}

void ZelkorCloud::ReceiveEventTemplate(EventBuilder builder) {
    builder.IsTemplate = true;
    // The name is copied out first, because the builder is moved from in the next call.
    const std::string name = builder.EventName();
    State().templateEvents.Set(name, std::move(builder));
}

bool ZelkorCloud::DeleteEventTemplate(std::string_view eventName) {
    EventBuilder removed;
    // The template leaves the table before its maps go back to the pool, so no later lookup can
    // find maps that are already in use elsewhere.
    if (!State().templateEvents.Pop(std::string(eventName), removed)) return false;
    InternalPools::MaybeReturn(removed.Attributes);
    InternalPools::MaybeReturn(removed.Dimensions);
    return true;
}

void ZelkorCloud::ReceiveLogEvent(EventBuilder& builder) {
    ClientState& state = State();
    // Tested before the counter moves, so an event refused here uses up no number. One that finds
    // no queue later has already taken its number.
    if (state.disableLocalCollection) return;
    const int32_t nth = state.sessionMan.IncrementEventCounter();
    RecordMap record = Schema::MakeEvent(builder, nth);
    // The maps of a one-off event are given back only after MakeEvent has read them, and the
    // caller must not log the same builder again. A template keeps its maps.
    if (!builder.IsTemplate) {
        InternalPools::MaybeReturn(builder.Attributes);
        InternalPools::MaybeReturn(builder.Dimensions);
    }
    QueueRecord(std::move(record));
}

void ZelkorCloud::QueueRecord(RecordMap record) {
    // Records made before the first set-up have no queue to go to.
    if (const auto& queue = State().logQueue) queue->Receive(std::move(record));
}

void ZelkorCloud::NotifyPushPreference(PushDeliveryStyle style) { State().pushStyle = style; }

void ZelkorCloud::SendLogsNow(EgressFailurePolicy policy) {
    ClientState& state = State();
    if (state.disableLocalCollection || !state.logQueue) return;
    state.logQueue->PostQueueNow(state.endpoints, policy);
}

DimensionMap& ZelkorCloud::Dimensions() { return Schema::Dimensions(); }

void ZelkorCloud::BackFillSchemaValue(const std::string& column, const std::any& value) {
    // Without a queue no record is waiting in memory, so there is nothing to fill in.
    if (const auto& queue = State().logQueue) queue->RemapBaseValue(column, value);
}

void ZelkorCloud::NotifyLogsSent() {
    if (const engine::Ref<ZelkorCloud> settings = Current()) settings->m_OnLogsSent.Invoke();
}

// State -------------------------------------------------------------------------

const std::string& ZelkorCloud::AppBundleID() { return State().appID; }
const std::string& ZelkorCloud::APIKey() { return State().apiKey; }
bool ZelkorCloud::IsReadyToUpload() { return State().readyToUpload; }
PushDeliveryStyle ZelkorCloud::PushStyle() { return State().pushStyle; }
const ZTR::Endpoints& ZelkorCloud::Endpoints() { return State().endpoints; }
ZTR::SessionMan& ZelkorCloud::SessionMan() { return State().sessionMan; }
std::string ZelkorCloud::LogDirectory() { return engine::Application::persistentDataPath() + "/ztr/logs"; }
std::shared_ptr<ZTR::LogQueue> ZelkorCloud::Queue() { return State().logQueue; }

const RecordList& ZelkorCloud::LogQueue() {
    // A static list gives the returned reference something to point to before the first set-up and
    // after quitting.
    static const RecordList none;
    const ClientState& state = State();
    return state.disableLocalCollection || !state.logQueue ? none : state.logQueue->Logs();
}

const Ostrel::SerialVersion& ZelkorCloud::Advanced::ClientVersion() {
    static const Ostrel::SerialVersion empty;
    const engine::Ref<ZelkorCloud> settings = Current();
    return settings ? settings->m_ClientVersion : empty;
}

bool ZelkorCloud::Advanced::IsCollectionDisabled() { return State().disableLocalCollection; }

Ostrel::TimeInterval ZelkorCloud::Advanced::MultitaskGraceInterval() {
    const engine::Ref<ZelkorCloud> settings = Current();
    return settings ? settings->m_MultitaskGraceInterval : DEFAULT_MULTITASK_GRACE;
}

Ostrel::TimeInterval ZelkorCloud::Advanced::GeoIPRequestInterval() {
    const engine::Ref<ZelkorCloud> settings = Current();
    return settings ? settings->m_GeoIPRequestInterval : DEFAULT_GEOIP_GRACE;
}

void ZelkorCloud::Advanced::ResetClient() {
    // Drops the queue, sessions, templates and key in one step. The subscriptions made by
    // SetupStaticEvents are not part of the state and stay.
    State() = ClientState();
    Schema::Reset();
    InternalPools::Reset();
}

// Set-up --------------------------------------------------------------------------

void ZelkorCloud::RegisterLoadHooks(engine::Engine& engine) {
    engine.resources().AddPreloaded<ZelkorCloud>("ZelkorCloud");
    engine.loadTimeHooks().Add(engine::RuntimeInitializeLoadType::AfterAssembliesLoaded,
                               "ZelkorCloud.SetupStaticEvents", &ZelkorCloud::SetupStaticEvents);
}

void ZelkorCloud::SetupStaticEvents() {
    engine::Application::focusChanged().Add(&ZelkorCloud::OnFocusChanged);
    engine::Application::lowMemory().Add(&ZelkorCloud::OnLowMemory);
    engine::Application::quitting().Add(&ZelkorCloud::OnQuitting);
    Schema::SetupDeviceSpyListener();
    const engine::Ref<ZelkorCloud> settings = Current();
    if (!settings) {
        // The location is requested even without settings, but no queue is made on this path, so
        // records are dropped until one exists.
        Schema::RequestGeoIP(DEFAULT_GEOIP_GRACE);
        return;
    }
    Schema::RequestGeoIP(settings->m_GeoIPRequestInterval);
    if (settings->m_AutoInitialize) {
        settings->SetupAPIRequirements(true);
    } else {
        // The queue is made without automatic set-up too, so records are collected before any key
        // has been accepted.
        settings->RefreshLogQueueConfig();
    }
}

void ZelkorCloud::OnEnable() {
    // Just the instance that TryInitialize accepts goes on. Set-up is not squelched here, so a
    // second one leaves a warning in the log.
    if (TryInitialize(this) && m_AutoInitialize && engine::Application::isPlaying()) SetupAPIRequirements(false);
}

void ZelkorCloud::RefreshLogQueueConfig() {
    ClientState& state = State();
    // The queue is made once and afterwards only reconfigured, so records already waiting survive
    // a change of settings.
    if (!state.logQueue) state.logQueue = ZTR::LogQueue::Make(LogDirectory(), engine::Engine::Current().web());
    state.logQueue->SetPostInterval(m_RuntimeUploadInterval);
    state.logQueue->SetQueueCap(m_LogQueueCapacity);
    // Free sending is withheld in one case: automatic set-up is on and automatic uploading is off.
    // With automatic set-up off, the other switch does not matter here.
    state.logQueue->SetCanSendFreely(!(m_AutoInitialize && !m_AutoStartRuntimeUploading));
}

void ZelkorCloud::SetupAPIRequirements(bool squelch) {
    ClientState& state = State();
    if (state.disableLocalCollection) {
        state.readyToUpload = false;
        return;
    }
    // Runs before the test for a finished set-up, so changed settings still reach the queue. It
    // also makes sure the queue exists for the error branches below.
    RefreshLogQueueConfig();
    if (state.readyToUpload) {
        if (!squelch) Ostrel::Qonsole::Warn("SDK is already initialized.", ContextOf(this));
        return;
    }
    // An empty ID, or one that begins with '-', gives way to the identifier the engine reports.
    state.appID =
        !m_AppBundleID.empty() && m_AppBundleID.front() != '-' ? m_AppBundleID : engine::Application::identifier();
    if (state.appID.empty()) {
        Ostrel::Qonsole::Error("App bundle ID \"" + state.appID + "\" is invalid!", ContextOf(this));
        // The refresh above may just have allowed free sending, so each refusal takes that back.
        state.logQueue->SetCanSendFreely(false);
        return;
    }
    if (m_APIKey.empty()) {
        Ostrel::Qonsole::Error("API key \"\" is invalid!", ContextOf(this));
        state.logQueue->SetCanSendFreely(false);
        return;
    }
    for (const std::string* address : {&m_Endpoints.PostLog, &m_Endpoints.PostLogBatch, &m_Endpoints.UserDatabase}) {
        // A refused address is reported but does not end the set-up; CanSend has the last word on
        // readiness below. Empty addresses are passed over.
        if (!address->empty() && !ZTR::Endpoints::MayCarryKey(*address)) {
            Ostrel::Qonsole::Error(
                "Endpoint \"" + *address + "\" is neither HTTPS nor loopback: the API key is not sent there.",
                ContextOf(this));
        }
    }
    // The key is put into the state's copy, so the settings instance's own endpoints stay without
    // it. CanSend is asked once that copy is complete.
    state.endpoints = m_Endpoints;
    state.apiKey = m_APIKey;
    state.endpoints.SetKey(m_APIKey);
    state.readyToUpload = state.endpoints.CanSend();
    if (!state.readyToUpload) state.logQueue->SetCanSendFreely(false);
}

void ZelkorCloud::OnValidate() {
    if (m_AutoInitialize) IsRequiredOnLaunch(true);
    if (m_AppBundleID.empty()) m_AppBundleID = engine::Application::identifier();
    // A frame has no fixed length, so a grace counted in frames cannot be held against the clock
    // times of a session.
    if (m_MultitaskGraceInterval.TicksAreFrames()) {
        Ostrel::Qonsole::Warn("Field \"Multitask Grace Interval\" should not use \"Frames\" as the interval unit.",
                              ContextOf(this));
        m_MultitaskGraceInterval = m_MultitaskGraceInterval.WithSystemTicks();
    }
    if (!m_ClientVersion.IsValid()) m_ClientVersion = Ostrel::SerialVersion();
}

// The application's notifications -------------------------------------------------

void ZelkorCloud::OnFocusChanged(bool hasFocus) {
    if (hasFocus) {
        AfterMultitaskIn();
    } else {
        BeforeMultitaskOut();
    }
}

void ZelkorCloud::AfterMultitaskIn() {
    ClientState& state = State();
    if (state.disableLocalCollection) return;
    // The session file is read first, so that a close record made for the
    // last session of an earlier run names the one before it.
    state.sessionMan.TryDeserialize();
    // A copy is needed here, because a fresh start inside Start overwrites the slots of the ring.
    const Session beforePredecessor = state.sessionMan.Previous();
    Session started;
    Session predecessor;
    state.sessionMan.Start(started, predecessor);
    const engine::Ref<ZelkorCloud> settings = Current();
    // The session has already begun at this point; without settings only the set-up, the uploads
    // and the session records are left out.
    if (!settings) {
        Ostrel::Qonsole::Warn("No ZelkorCloud.asset instance! Was it removed from preloaded assets?");
        return;
    }
    if (Schema::HasBeaverIssues()) Schema::InitBaseLog(false);
    // Set-up may create the queue, so it comes before the session records below, which would be
    // dropped without one.
    if (settings->m_AutoInitialize) settings->SetupAPIRequirements(true);
    if (state.readyToUpload && state.logQueue) {
        if (settings->m_AutoLoadLogsFromDisk) state.logQueue->StartLoadingFromDisk();
        if (settings->m_AutoStartRuntimeUploading) state.logQueue->StartPostingQueue(state.endpoints);
    }
    if (started == predecessor) return;  // resumed
    // The close record is queued ahead of the start record, in the order the sessions happened. A
    // session closed at quitting gets its record here at the next launch, since OnQuitting queues
    // none; a predecessor without a closing time gets none at all.
    if (predecessor.Closed != 0) QueueRecord(Schema::MakeSessionClose(predecessor, beforePredecessor));
    QueueRecord(Schema::MakeSessionStart(started, predecessor));
}

void ZelkorCloud::BeforeMultitaskOut() {
    ClientState& state = State();
    if (state.disableLocalCollection) return;
    // The application may never return from the background, so sessions and queue are both written
    // now.
    state.sessionMan.Pause(true);
    if (!state.logQueue) return;
    state.logQueue->BlitToDisk(false);
    // The next focus gain may call StartLoadingFromDisk again, so the loading state is reset after
    // the records are written.
    state.logQueue->ResetLoadFromDisk();
}

void ZelkorCloud::OnLowMemory() {
    // While quitting, OnQuitting deals with the queue itself.
    if (Ostrel::ActiveScene::IsQuitting()) return;
    // A warning is ignored while measured use is below the device's threshold, so queue and pools
    // are not trimmed without need.
    if (Ostrel::DeviceSpy::CalcRAMUsageMiB() < Ostrel::DeviceSpy::LowRAMThreshold()) return;
    if (const auto& queue = State().logQueue) queue->OnLowMemory();
    Dimensions().TrimExcess();
    InternalPools::TrimExcess();
}

void ZelkorCloud::OnQuitting() {
    ClientState& state = State();
    if (state.disableLocalCollection) return;
    Session closed;
    Session previous;
    // The result is not used: even with an unusable ring the queued records must still be written.
    state.sessionMan.Close(closed, previous);
    if (state.logQueue) {
        // Loading and posting stop before the last write, so that neither is still at work on the
        // queue when it goes to disk and is released.
        state.logQueue->StopLoadingFromDisk(true);
        state.logQueue->StopPostingQueue();
        state.logQueue->BlitToDisk(false);
        state.logQueue.reset();
    }
    // A focus loss or event that arrives after this returns early, so the closed session is not
    // paused again and written over.
    state.disableLocalCollection = true;
}

}  // namespace Quellix::ZTR
