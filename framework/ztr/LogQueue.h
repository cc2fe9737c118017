#pragma once
// The client's upload queue. Records wait in the queue; a periodic uploader
// (a routine while the app is in the foreground) posts whatever is queued
// every interval, and a queue that reaches its capacity is sent at once. One
// record goes to the one-record address, more as one batch {"data":[...]}.
// Each send owns the records it carries (a flight) until it ends: a success
// lets exactly those go, a failure puts exactly those back. Records that
// cannot go out are written to spool files, read back later one file a
// frame; a file is deleted once every record it holds has been sent or
// written again, so a record that reached disk survives a kill.
//
// Records are taken once per run (by "uuid"). Main thread only: routines on
// the core library's runner, request completions in the frame loop.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/json/JsonContainers.h"
#include "core/time/TimeInterval.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"
#include "framework/ztr/EgressFailurePolicy.h"
#include "framework/ztr/Endpoints.h"
#include "framework/ztr/RecordMap.h"
#include "framework/ztr/SpoolFolder.h"

namespace Quellix::ZTR {

class LogQueue : public std::enable_shared_from_this<LogQueue> {
public:
    static constexpr int32_t MAX_PREDELAYS = 100;
    // The routine was halted and is to be restarted.
    static constexpr std::string_view KEY_SUSPENDED = "sus";
    // The reloader is finished or stopped; it does not start again until reset.
    static constexpr std::string_view KEY_DONE = "done";

    // Sends through web; spools into logDirectory.
    static std::shared_ptr<LogQueue> Make(std::string logDirectory, engine::WebService& web);
    LogQueue(std::string logDirectory, engine::WebService& web);

    void Receive(RecordMap record);
    void ReceiveBatch(const Ostrel::JsonArray& items);

    void PostQueueNow(const Endpoints& endpoints, EgressFailurePolicy policy);
    void StartPostingQueue(const Endpoints& endpoints);
    void StopPostingQueue();
    void ExpeditePostingQueue();

    void StartLoadingFromDisk();
    void StopLoadingFromDisk(bool untilReset);
    void ResetLoadFromDisk();

    void BlitToDisk(bool clear);
    void ExplicitEgressFailed(EgressFailurePolicy policy);
    void Drop();
    void OnLowMemory();
    // Writes value under key into every queued record that already has key.
    void RemapBaseValue(const std::string& key, const std::any& value);

    const RecordList& Logs() const { return m_Queued; }
    const Ostrel::TimeInterval& PostInterval() const { return m_PostInterval; }
    void SetPostInterval(const Ostrel::TimeInterval& interval) { m_PostInterval = interval; }
    int32_t QueueCap() const { return m_QueueCap; }
    void SetQueueCap(int32_t cap) { m_QueueCap = cap; }
    bool CanSendFreely() const { return m_CanSendFreely; }
    void SetCanSendFreely(bool can) { m_CanSendFreely = can; }

    // The state, for tests and tools. A key of none: never started since the last reset.
    RecordList Pending() const;
    const std::optional<std::string>& PostRoutineKey() const { return m_KeyPostLogsRoutine; }
    const std::optional<std::string>& LoadRoutineKey() const { return m_KeyLoadFilesRoutine; }
    bool IsYielding() const { return m_Yielding; }
    int32_t PreDelayTries() const { return m_PreDelayTries; }
    bool HasFullDisk() const { return m_HasFullDisk; }
    bool HasLowMemory() const { return m_HasLowMemory; }
    bool IsUploaderRunning() const { return IsRunning(m_KeyPostLogsRoutine); }
    bool IsLoaderRunning() const { return IsRunning(m_KeyLoadFilesRoutine); }
    // Spool files read in this run that still hold records found only in memory.
    std::vector<std::string> HeldSpoolFiles() const;
    const std::string& LogDirectory() const { return m_Spool.Directory(); }

private:
    class PostQueueRoutine;
    class LoadFromDiskRoutine;

    struct Flight {
        uint64_t id = 0;
        RecordList records;
    };
    struct SpoolHold {
        std::string path;
        std::unordered_set<std::string> uuids;
    };

    void Enqueue(RecordMap record);
    bool PreDelayPostQueue();
    bool Reachable() const;
    // Starts the request for the whole queue, which becomes a flight; none
    // when no request could be made (the queue is left as it is).
    std::shared_ptr<engine::WebRequest> SendQueue(const Endpoints& endpoints, uint64_t& flight);
    bool GoodBoyWebRequest(const engine::WebRequest& request);
    void OnImmediateSent(uint64_t flight, const engine::WebRequest& request, const Endpoints& endpoints,
                         EgressFailurePolicy policy);
    void OnUploaderSent(uint64_t flight, const engine::WebRequest& request);
    // The flight's records were delivered, or go back behind the queued ones.
    void Landed(uint64_t flight);
    void Returned(uint64_t flight);
    void LoseQueue(std::string_view context);
    void RunUploader(const Endpoints& endpoints);
    static bool IsRunning(const std::optional<std::string>& key);
    static bool Halt(const std::optional<std::string>& key);

    // Spool holds: a file read back stays until none of its records is only in memory.
    void ReceiveSpoolFile(const std::string& path, const Ostrel::JsonArray& records);
    // The records were sent or written again: files holding nothing else go.
    void Secured(const RecordList& records);
    void ReleaseSettledHolds();
    bool IsHeld(const std::string& path) const;

    SpoolFolder m_Spool;
    engine::WebService& m_Web;
    Ostrel::TimeInterval m_PostInterval = Ostrel::TimeInterval::OfSeconds(10);
    Endpoints m_PostEndpoints;
    int32_t m_QueueCap = 5;
    int32_t m_PreDelayTries = 0;
    bool m_HasFullDisk = false;
    bool m_HasLowMemory = false;
    bool m_CanSendFreely = true;
    RecordList m_Queued;
    std::vector<Flight> m_Pending;
    uint64_t m_LastFlight = 0;
    std::unordered_set<std::string> m_Deduper;
    std::vector<SpoolHold> m_Holds;
    std::optional<std::string> m_KeyLoadFilesRoutine;
    std::optional<std::string> m_KeyPostLogsRoutine;
    bool m_Yielding = false;
};

}  // namespace Quellix::ZTR
