/*
 * Moves log records between memory, the network and the disk while tracking who holds them.
 * Receive unpacks and deduplicates, Enqueue appends and reacts to a full queue, and a send turns
 * the whole queue into a numbered flight, which its completion handler settles through Landed or
 * Returned. When nothing can be sent, ExplicitEgressFailed writes, drops or keeps the records.
 * Holds tie a spool file that was read back to the uuids in it; deliveries and new writes both
 * report to Secured, which deletes files no longer needed.
 */
#include "framework/ztr/LogQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/device/GeoIP.h"
#include "core/files/Filesystem.h"
#include "core/log/Qonsole.h"
#include "core/promises/WebRequests.h"
#include "core/routines/QInvoke.h"
#include "core/scene/ActiveScene.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/InternalPools.h"
#include "framework/ztr/LogQueueRoutines.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/ZTRClientException.h"
#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::ZTR {

namespace {

// 20 ms.
const Ostrel::TimeInterval kPreDelayRetry = Ostrel::TimeInterval::OfTicks(200'000);
constexpr int32_t kGeoIPTimeout = 30;

// Gives none for a missing record, column or value. A value that is not a string is keyed by its
// JSON text, so it can still be compared.
std::optional<std::string> UuidOf(const RecordMap& record) {
    static const std::string column = Schema::Column(Schema::Base::uuid);
    const std::any* uuid = record ? record->FindPtr(column) : nullptr;
    if (uuid == nullptr || !uuid->has_value()) return std::nullopt;
    if (const auto* text = std::any_cast<std::string>(uuid)) return *text;
    return ClientJson::Write(*uuid);
}

void ReportClientError(std::string_view context) {
    Ostrel::Qonsole::NFE(std::make_exception_ptr(ZTRClientException(typeid(LogQueue), context)));
}

}  // namespace

std::shared_ptr<LogQueue> LogQueue::Make(std::string logDirectory, engine::WebService& web) {
    return std::make_shared<LogQueue>(std::move(logDirectory), web);
}

LogQueue::LogQueue(std::string logDirectory, engine::WebService& web) : m_Spool(std::move(logDirectory)), m_Web(web) {}

// Taking records in -----------------------------------------------------------

void LogQueue::Receive(RecordMap record) {
    if (!record) return;
    // A map whose single entry is "data" is a batch envelope, not a record: {"data":[r1,r2]} sends
    // r1 and r2 through Receive one by one. With a second key beside "data" the map is an ordinary
    // record.
    if (record->Count() == 1) {
        if (const std::any* data = record->FindPtr("data")) {
            if (const Ostrel::JsonArrayPtr* items = Ostrel::AsJsonArray(*data)) {
                ReceiveBatch(**items);
            } else {
                ReportClientError("Receive");
            }
            return;
        }
    }
    if (const std::optional<std::string> uuid = UuidOf(record)) {
        // The insert fails for a uuid already taken, and the record is let go. A record without a
        // uuid skips this test.
        if (!m_Deduper.insert(*uuid).second) return;
    }
    Enqueue(std::move(record));
}

void LogQueue::ReceiveBatch(const Ostrel::JsonArray& items) {
    for (const std::any& item : items) {
        if (const RecordMap* map = AsRecordMap(item)) {
            Receive(*map);
        } else if (const auto* text = std::any_cast<std::string>(&item)) {
            // One bad text is reported and the loop goes on, so the items after it still come in.
            try {
                Receive(ClientJson::ReadObject(*text));
            } catch (const std::exception&) {
                Ostrel::Qonsole::NFE(std::current_exception());
            }
        } else {
            ReportClientError("ReceiveBatch");
        }
    }
}

void LogQueue::Enqueue(RecordMap record) {
    m_Queued.push_back(std::move(record));
    // With the default cap of 5, four records just wait and the fifth triggers a send or a write.
    // A cap of zero or less turns this trigger off.
    if (m_QueueCap <= 0 || static_cast<int32_t>(m_Queued.size()) < m_QueueCap) return;
    // Chosen now and carried along to the end of the send: write unless the disk was found full;
    // then let go if memory is low, else keep.
    const EgressFailurePolicy policy = !m_HasFullDisk   ? EgressFailurePolicy::OffloadToDisk
                                       : m_HasLowMemory ? EgressFailurePolicy::ReleaseFromQueue
                                                        : EgressFailurePolicy::KeepInQueue;
    if (!m_CanSendFreely || !Reachable()) {
        ExplicitEgressFailed(policy);
    } else if (IsUploaderRunning()) {
        ExpeditePostingQueue();
    } else {
        PostQueueNow(ZelkorCloud::Endpoints(), policy);
    }
}

bool LogQueue::Reachable() const { return m_Web.internetReachability() != engine::NetworkReachability::NotReachable; }

// Sending ---------------------------------------------------------------------

bool LogQueue::PreDelayPostQueue() {
    // True means wait and ask again. Each check counts, and the 100th lets the send through
    // whatever a lookup or the reloader is doing. A delivered upload or StartPostingQueue sets the
    // count back to 0.
    if (++m_PreDelayTries >= MAX_PREDELAYS) return false;
    if (Ostrel::DeviceSpy::GeoIP::IsFetching() || IsLoaderRunning()) return true;
    const auto country =
        Ostrel::DeviceSpy::GeoIP::FetchIfStale(ZelkorCloud::Advanced::GeoIPRequestInterval(), kGeoIPTimeout);
    if (country->IsCompleted()) return false;
    // A lookup started here delivers its country only when its promise is stepped.
    Schema::AwaitGeoIP(country);
    return true;
}

void LogQueue::PostQueueNow(const Endpoints& endpoints, EgressFailurePolicy policy) {
    // Matters for the delayed retry too: another send may have taken the records meanwhile.
    if (m_Queued.empty()) return;
    // An immediate send waits once at most. From 0 the check makes the count 1, the addition makes
    // it 101, and the retry 20 ms later makes it 102, which is past the limit.
    if (PreDelayPostQueue()) {
        m_PreDelayTries += MAX_PREDELAYS;  // the next check lets the send through
        Ostrel::QInvoke::AfterDelay(
            [self = weak_from_this(), endpoints, policy] {
                if (const auto queue = self.lock()) queue->PostQueueNow(endpoints, policy);
            },
            kPreDelayRetry);
        return;
    }
    if (Schema::HasBeaverIssues()) Schema::InitBaseLog(false);
    if (ZelkorCloud::IsReadyToUpload() && endpoints.CanSend() && Reachable()) {
        // Parks a running uploader while this request is out. The suspended key tells
        // OnImmediateSent to start it again.
        if (Halt(m_KeyPostLogsRoutine)) m_KeyPostLogsRoutine = std::string(KEY_SUSPENDED);
        uint64_t flight = 0;
        if (const auto request = SendQueue(endpoints, flight)) {
            request->OnComplete([self = weak_from_this(), flight, endpoints, policy](engine::WebRequest& done) {
                if (const auto queue = self.lock()) queue->OnImmediateSent(flight, done, endpoints, policy);
            });
            return;
        }
        // No request could be made. The queue is emptied here, so the policy below finds only
        // earlier flights to act on.
        LoseQueue("PostQueueNow");
    }
    ExplicitEgressFailed(policy);
}

std::shared_ptr<engine::WebRequest> LogQueue::SendQueue(const Endpoints& endpoints, uint64_t& flight) {
    std::shared_ptr<engine::WebRequest> request;
    if (m_Queued.size() == 1) {
        request = endpoints.SendLog(m_Web, ClientJson::Write(m_Queued.front()));
    } else {
        request = endpoints.SendBatch(m_Web, ClientJson::WriteBatch(m_Queued));
    }
    if (!request) return nullptr;
    // The records change owner only once a request exists. Records that arrive during the send
    // start a new, empty queue, and the id lets the completion handler find exactly this flight.
    flight = ++m_LastFlight;
    m_Pending.push_back(Flight{flight, std::exchange(m_Queued, {})});
    return request;
}

void LogQueue::LoseQueue(std::string_view context) {
    m_Queued.clear();
    ReportClientError(context);
}

// More than a test: success also resets the wait count and notifies listeners while the flight is
// still in m_Pending. Call it once per finished request.
bool LogQueue::GoodBoyWebRequest(const engine::WebRequest& request) {
    if (!Ostrel::WebRequests::Succeeded(&request)) return false;
    m_PreDelayTries = 0;
    // The records arrived whatever a listener of the event does.
    try {
        ZelkorCloud::NotifyLogsSent();
    } catch (...) {
        Ostrel::Qonsole::NFE(std::current_exception());
    }
    return true;
}

void LogQueue::OnImmediateSent(uint64_t flight, const engine::WebRequest& request, const Endpoints& endpoints,
                               EgressFailurePolicy policy) {
    if (GoodBoyWebRequest(request)) {
        Landed(flight);
    } else {
        // Must come before the policy is applied: BlitToDisk writes flights but clears only
        // m_Queued, so records still in flight would stay in memory after an offload.
        Returned(flight);
        ExplicitEgressFailed(policy);
    }
    // Restarts only an uploader that PostQueueNow parked. If StopPostingQueue ran meanwhile, the
    // key is gone and the uploader stays stopped.
    if (m_KeyPostLogsRoutine == KEY_SUSPENDED) RunUploader(endpoints);
}

void LogQueue::OnUploaderSent(uint64_t flight, const engine::WebRequest& request) {
    // A failure of the uploader writes nothing: the records wait for its next cycle.
    if (GoodBoyWebRequest(request)) {
        Landed(flight);
    } else {
        Returned(flight);
    }
}

void LogQueue::Landed(uint64_t flight) {
    const auto found =
        std::find_if(m_Pending.begin(), m_Pending.end(), [&](const Flight& f) { return f.id == flight; });
    if (found == m_Pending.end()) return;  // dropped meanwhile
    RecordList records = std::move(found->records);
    m_Pending.erase(found);
    // Secured reads the uuids, so it has to run before ReturnChildren clears the maps. With low
    // memory the records are simply released instead of being kept as spares.
    Secured(records);
    if (!m_HasLowMemory) InternalPools::ReturnChildren(records);
}

void LogQueue::Returned(uint64_t flight) {
    const auto found =
        std::find_if(m_Pending.begin(), m_Pending.end(), [&](const Flight& f) { return f.id == flight; });
    if (found == m_Pending.end()) return;
    RecordList records = std::move(found->records);
    m_Pending.erase(found);
    // Put back directly, because Receive would refuse uuids it has already seen. The queue may
    // pass its cap here without starting a send. With C queued and A, B returned, the order
    // becomes C, A, B.
    if (m_Queued.empty()) {
        m_Queued.swap(records);
    } else {
        m_Queued.insert(m_Queued.end(), std::make_move_iterator(records.begin()),
                        std::make_move_iterator(records.end()));
    }
}

RecordList LogQueue::Pending() const {
    RecordList records;
    for (const Flight& flight : m_Pending) records.insert(records.end(), flight.records.begin(), flight.records.end());
    return records;
}

// The routines ----------------------------------------------------------------

bool LogQueue::IsRunning(const std::optional<std::string>& key) {
    // The two marker values are not keys of the runner and count as not running.
    if (!key || *key == KEY_SUSPENDED || *key == KEY_DONE) return false;
    return Ostrel::ActiveScene::Routines().IsRunning(*key);
}

bool LogQueue::Halt(const std::optional<std::string>& key) {
    return IsRunning(key) && Ostrel::ActiveScene::Routines().Halt(*key);
}

// Does not stop an earlier uploader: callers make sure that none is running, or two routines would
// post from the same queue.
void LogQueue::RunUploader(const Endpoints& endpoints) {
    m_PostEndpoints = endpoints;
    m_Yielding = false;
    std::string key;
    const bool started = Ostrel::ActiveScene::Routines().RunWithGuid(
        std::make_shared<PostQueueRoutine>(weak_from_this(), endpoints), key);
    m_KeyPostLogsRoutine = started && !key.empty() ? std::optional<std::string>(key) : std::nullopt;
}

void LogQueue::StartPostingQueue(const Endpoints& endpoints) {
    if (IsUploaderRunning()) return;
    m_PreDelayTries = 0;
    RunUploader(endpoints);
}

void LogQueue::StopPostingQueue() {
    Halt(m_KeyPostLogsRoutine);
    m_KeyPostLogsRoutine.reset();
    m_Yielding = false;
}

void LogQueue::ExpeditePostingQueue() {
    // The spool reloader goes on: halted here, it would leave the records on
    // disk for the rest of the foreground time (a reload that fills the
    // queue would stop itself). The restarted uploader lets it finish first.
    if (m_Yielding || m_KeyPostLogsRoutine == KEY_SUSPENDED) {
        // A waiting uploader would sleep out its interval. A new one goes through its start steps
        // and then posts without that wait.
        Halt(m_KeyPostLogsRoutine);
        RunUploader(ZelkorCloud::Endpoints());
    }
}

void LogQueue::StartLoadingFromDisk() {
    if (m_KeyLoadFilesRoutine) return;
    std::string key;
    // The key is checked again after the call: if the routine already ended inside it and set
    // KEY_DONE, that mark must not be overwritten.
    if (Ostrel::ActiveScene::Routines().RunWithGuid(std::make_shared<LoadFromDiskRoutine>(weak_from_this()), key) &&
        !key.empty() && !m_KeyLoadFilesRoutine) {
        m_KeyLoadFilesRoutine = key;
    }
}

void LogQueue::StopLoadingFromDisk(bool untilReset) {
    // A reloader that is not running is left as it is, so a stop before the first start does not
    // block that start.
    if (!Halt(m_KeyLoadFilesRoutine)) return;
    m_KeyLoadFilesRoutine = untilReset ? std::optional<std::string>(std::string(KEY_DONE)) : std::nullopt;
}

void LogQueue::ResetLoadFromDisk() {
    Halt(m_KeyLoadFilesRoutine);
    m_KeyLoadFilesRoutine.reset();
}

// When records cannot go out ------------------------------------------------------

void LogQueue::ExplicitEgressFailed(EgressFailurePolicy policy) {
    // A policy that writes also decides whether the queue is cleared afterwards. One that only
    // takes drops everything, and one that does neither leaves the records queued.
    if (WritesToDisk(policy)) {
        BlitToDisk(TakesFromQueue(policy));
    } else if (TakesFromQueue(policy)) {
        Drop();
    }
}

void LogQueue::BlitToDisk(bool clear) {
    if (m_HasFullDisk) return;
    // Records in flight first: a kill before their send ends must not lose them.
    RecordList records = Pending();
    records.insert(records.end(), m_Queued.begin(), m_Queued.end());
    if (!records.empty()) {
        // A failed write leaves queue, flights and holds untouched. Only a full disk is remembered
        // and ends later attempts early; after other failures the next call tries again.
        if (!m_Spool.TryWrite(records)) {
            if (Ostrel::Filesystem::GetLastIOResult() == Ostrel::IOResult::DiskFull) {
                m_HasFullDisk = true;
                if (m_CanSendFreely) ExpeditePostingQueue();
            }
            return;
        }
        StopLoadingFromDisk(true);
        // Runs only after the write succeeded, since it may delete the older files these records
        // came from.
        Secured(records);
    }
    if (!clear) return;
    // On disk only now: the reloader must take them again.
    for (const RecordMap& record : m_Queued) {
        if (const std::optional<std::string> uuid = UuidOf(record)) m_Deduper.erase(*uuid);
    }
    m_Queued.clear();
}

void LogQueue::Drop() {
    m_Queued.clear();
    // A request still running finds no flight when it ends, so its records can neither land nor
    // return.
    m_Pending.clear();
    m_Deduper.clear();
}

void LogQueue::OnLowMemory() {
    StopLoadingFromDisk(true);
    // Gives back spare buckets but keeps the uuids, so duplicates are still refused.
    m_Deduper.rehash(0);
    m_Queued.shrink_to_fit();
    m_Pending.shrink_to_fit();
    m_HasLowMemory = true;
}

void LogQueue::RemapBaseValue(const std::string& key, const std::any& value) {
    // Flights are left out: their JSON text was written when the send began.
    for (const RecordMap& record : m_Queued) record->Remap(key, value);
}

// Spool holds -----------------------------------------------------------------

void LogQueue::ReceiveSpoolFile(const std::string& path, const Ostrel::JsonArray& records) {
    // Held from before its records come in: a write they cause (a full queue
    // offline) releases what it wrote.
    SpoolHold hold{path, {}};
    for (const std::any& item : records) {
        if (const RecordMap* record = AsRecordMap(item)) {
            if (auto uuid = UuidOf(*record)) hold.uuids.insert(std::move(*uuid));
        }
    }
    m_Holds.push_back(std::move(hold));
    ReceiveBatch(records);
    // What is not in memory now was sent, written again, or let go before.
    std::unordered_set<std::string> inMemory;
    const auto note = [&](const RecordList& list) {
        for (const RecordMap& record : list) {
            if (auto uuid = UuidOf(record)) inMemory.insert(std::move(*uuid));
        }
    };
    note(m_Queued);
    for (const Flight& flight : m_Pending) note(flight.records);
    // Looked up by path because ReceiveBatch may already have released the hold or moved the
    // others. If a file holds a, b and c, and c was sent earlier, only a and b keep the file.
    for (SpoolHold& held : m_Holds) {
        if (held.path == path)
            std::erase_if(held.uuids, [&](const std::string& uuid) { return !inMemory.contains(uuid); });
    }
    ReleaseSettledHolds();
}

void LogQueue::Secured(const RecordList& records) {
    if (m_Holds.empty()) return;
    for (const RecordMap& record : records) {
        const std::optional<std::string> uuid = UuidOf(record);
        if (!uuid) continue;
        // One record can be in several files, for example after a write that left it in the queue,
        // so every hold is checked.
        for (SpoolHold& hold : m_Holds) hold.uuids.erase(*uuid);
    }
    ReleaseSettledHolds();
}

void LogQueue::ReleaseSettledHolds() {
    std::erase_if(m_Holds, [](const SpoolHold& hold) {
        if (!hold.uuids.empty()) return false;
        Ostrel::Filesystem::TryDelete(Ostrel::FileEntry::Of(hold.path));
        return true;
    });
}

bool LogQueue::IsHeld(const std::string& path) const {
    return std::any_of(m_Holds.begin(), m_Holds.end(), [&](const SpoolHold& hold) { return hold.path == path; });
}

std::vector<std::string> LogQueue::HeldSpoolFiles() const {
    std::vector<std::string> paths;
    for (const SpoolHold& hold : m_Holds) paths.push_back(hold.path);
    return paths;
}

}  // namespace Quellix::ZTR
