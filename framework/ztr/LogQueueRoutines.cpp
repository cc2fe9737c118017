/*
 * Holds the two background routines of the queue, each written as a state machine that the runner
 * steps through MoveNext. Returning true pauses until the next step, after m_Wait if one is set,
 * and false ends the routine. The uploader passes its start steps once and then alternates between
 * sending and waiting; the reloader walks a list of spool files and hands their records to the
 * queue. Both hold the queue weakly and end when it is gone.
 */
#include "framework/ztr/LogQueueRoutines.h"

#include "core/device/GeoIP.h"
#include "engine/files/File.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/time/Time.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::ZTR {

namespace {

// The app's first frames, which the uploader lets pass before it starts.
constexpr int32_t kEarlyFrames = 5;
constexpr int32_t kStartWaitFrames = 6;
constexpr int32_t kPreDelayWaitFrames = 3;

}  // namespace

// The periodic uploader ---------------------------------------------------------

bool LogQueue::PostQueueRoutine::WaitFrames(int32_t frames) {
    // The current return is the first pause, so one less is left to count: for 3 frames the
    // counter is 2, two further calls use it up, and the third call runs the next step.
    m_FramesLeft = frames - 1;
    m_Wait = nullptr;
    return true;
}

bool LogQueue::PostQueueRoutine::WaitInterval(LogQueue& queue) {
    // Tells ExpeditePostingQueue that this routine may be replaced to send sooner.
    queue.m_Yielding = true;
    m_Step = Step::AfterInterval;
    m_Wait = queue.m_PostInterval.Yield(false);
    return true;
}

bool LogQueue::PostQueueRoutine::MoveNext() {
    m_Wait = nullptr;
    if (m_FramesLeft > 0) {
        --m_FramesLeft;
        return true;
    }
    const std::shared_ptr<LogQueue> queue = m_Queue.lock();
    if (!queue) return false;
    for (;;) {
        switch (m_Step) {
            case Step::Start:
                m_Step = Step::PreDelay;
                if (engine::Time::frameCount() < kEarlyFrames) return WaitFrames(kStartWaitFrames);
                break;
            case Step::PreDelay:
                if (queue->PreDelayPostQueue()) {
                    // A lookup in flight is waited for without limit.
                    if (Ostrel::DeviceSpy::GeoIP::IsFetching()) --queue->m_PreDelayTries;
                    return WaitFrames(kPreDelayWaitFrames);
                }
                m_Step = Step::BaseColumns;
                break;
            case Step::BaseColumns:
                // Set before the columns are built, so this is tried once per routine and the
                // cycle starts whatever the outcome.
                m_Step = Step::Cycle;
                if (Schema::HasBeaverIssues()) {
                    Schema::InitBaseLog(false);
                    return WaitFrames(1);
                }
                break;
            case Step::Cycle:
                if (ZelkorCloud::Advanced::IsCollectionDisabled()) return false;
                if (!queue->m_Queued.empty() && queue->Reachable()) {
                    uint64_t flight = 0;
                    if (const auto request = queue->SendQueue(m_Endpoints, flight)) {
                        // The handler finds the queue by itself and does not need this routine, so
                        // the flight is settled even if the uploader is replaced during the
                        // request.
                        request->OnComplete([self = m_Queue, flight](engine::WebRequest& done) {
                            if (const auto owner = self.lock()) owner->OnUploaderSent(flight, done);
                        });
                        queue->m_Yielding = true;
                        m_Step = Step::AfterRequest;
                        m_Wait = std::static_pointer_cast<engine::AsyncOperation>(request);
                        return true;
                    }
                    queue->LoseQueue("PostQueueRoutine");
                }
                return WaitInterval(*queue);
            // The interval begins after the request: with the default 10 s and a request of 2 s,
            // sends start about 12 s apart.
            case Step::AfterRequest: return WaitInterval(*queue);
            case Step::AfterInterval:
                queue->m_Yielding = false;
                m_Step = Step::Cycle;
                break;
        }
    }
}

// The spool reloader --------------------------------------------------------------

bool LogQueue::LoadFromDiskRoutine::MoveNext() {
    m_Wait = nullptr;
    const std::shared_ptr<LogQueue> queue = m_Queue.lock();
    if (!queue) return false;
    // Listed once, at the first step: files written later are not picked up by this routine.
    if (!m_Listed) {
        m_Files = queue->m_Spool.Files();
        m_Listed = true;
    }
    for (;;) {
        switch (m_Step) {
            case Step::Take:
                if (ZelkorCloud::Advanced::IsCollectionDisabled() || m_Next >= m_Files.size()) {
                    // Set by the routine itself, so StartLoadingFromDisk does nothing until
                    // ResetLoadFromDisk.
                    queue->m_KeyLoadFilesRoutine = std::string(KEY_DONE);
                    return false;
                }
                m_File = m_Files[m_Next++];
                // A file read before in this run is settled when its records are.
                if (queue->IsHeld(m_File)) break;
                m_Step = Step::Read;
                return true;
            case Step::Read:
                // A readable file takes three calls: pick, read and hand over. After a file that
                // gives no records, the loop picks the next one in the same call.
                switch (queue->m_Spool.TryRead(m_File, m_Records)) {
                    case SpoolFolder::Read::Records: m_Step = Step::Hand; return true;
                    case SpoolFolder::Read::NotAnArray: SpoolFolder::Discard(m_File); break;
                    case SpoolFolder::Read::Unavailable:
                        // A file that has vanished since the listing is just passed over.
                        if (engine::File::Exists(m_File)) SpoolFolder::Keep(m_File);
                        break;
                }
                m_Step = Step::Take;
                break;
            case Step::Hand: {
                // Deleted once none of its records is only in memory (at once, often).
                const Ostrel::JsonArrayPtr records = std::move(m_Records);
                // The state moves on before the hand-over, because the records may fill the queue
                // and cause a write that halts this very routine.
                m_Step = Step::Take;
                queue->ReceiveSpoolFile(m_File, *records);
                return true;
            }
        }
    }
}

}  // namespace Quellix::ZTR
