/*
 * Keeps the recent sessions in a ring mirrored in a JSON file, and decides at each focus gain
 * whether the current one goes on or the next slot gets a new one. Start takes the ring from
 * memory or file through TryDeserialize, then resumes, advances or begins afresh; its changes
 * reach the disk with a later Pause or Close. The remembered write time of the file ties the two
 * together: while it matches, the file is not parsed again. A fresh start also asks the back end
 * for the birth date, and the reply later corrects the field, the preference and the schema
 * columns.
 */
#include "framework/ztr/SessionMan.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/TimeSpan.h"
#include "core/collections/Lists.h"
#include "core/device/DeviceSpy.h"
#include "core/files/Filesystem.h"
#include "core/log/Qonsole.h"
#include "core/time/DateTimes.h"
#include "engine/application/Application.h"
#include "engine/files/File.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Engine.h"
#include "framework/ztr/ClientJson.h"
#include "framework/ztr/Schema.h"
#include "framework/ztr/ZTRClientException.h"
#include "framework/ztr/ZelkorCloud.h"

namespace Quellix::ZTR {

namespace {

// For a positive n the result lies in 0 to n - 1, while % alone keeps the sign of the value:
// Mod(-1, 4) turns -1 into 3, the slot before slot 0.
int32_t Mod(int32_t value, int32_t n) {
    const int32_t rest = value % n;
    return rest < 0 ? rest + n : rest;
}

// The counters wrap as the original's unchecked integers do.
int32_t PostIncrement(int32_t& counter) {
    const int32_t before = counter;
    // The sum is made unsigned because signed overflow is undefined in C++; 2147483647 becomes
    // -2147483648.
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
    return before;
}

bool IsTicks(int64_t ticks) { return ticks >= 0 && ticks <= base::DateTime::MaxTicks; }

// Times a later step turns into date-times: a file with others reads as unreadable.
bool HoldsOnlyDates(const std::vector<Session>& ring) {
    for (const Session& session : ring) {
        // Zero is within the range, so an unset time does not make the file unreadable.
        if (!IsTicks(session.Closed) || !IsTicks(session.Updated) || !IsTicks(session.Expiry)) return false;
        for (const int64_t at : session.Starts) {
            if (!IsTicks(at)) return false;
        }
        for (const int64_t at : session.Pauses) {
            if (!IsTicks(at)) return false;
        }
    }
    return true;
}

// One static instance lets Current and Previous return a reference even when there is no slot to
// refer to.
const Session& EmptySession() {
    static const Session empty;
    return empty;
}

}  // namespace

std::string SessionMan::SerializedPath() { return engine::Application::persistentDataPath() + "/ztr/sm"; }

void SessionMan::Start(Session& started, Session& previous) {
    const int64_t now = base::DateTime::UtcNow().Ticks();
    // A failed read and an index outside the ring both give null and so lead to a fresh start.
    Session* current = TryDeserialize() ? CurrentSlot() : nullptr;
    if (current == nullptr) {
        DoFreshStart(now);
        started = Current();
        previous = Session();
        m_AlreadyStarted = true;
        return;
    }
    // The flag is not in the field table, so it never comes from the file: a session read by a new
    // process is followed by a new one even within its grace.
    if (!m_AlreadyStarted || current->IsClosedOrExpired(now)) {
        m_AlreadyStarted = true;
        // Closing comes before the copy, so that previous carries the closing time if one is set
        // here.
        current->TryCloseAtPause(now);
        previous = *current;
        const int32_t index = PostIncrement(m_SessionCount);
        // The next slot holds the oldest session and is overwritten: in a ring of four, index 3
        // moves to (3 + 1) mod 4 = 0.
        m_Index = Mod(m_Index + 1, static_cast<int32_t>(m_Sessions.size()));
        m_Sessions[static_cast<size_t>(m_Index)] = Session(now, index, previous.ID);
        started = m_Sessions[static_cast<size_t>(m_Index)];
        return;
    }
    if (!current->TryResume(now)) Ostrel::Qonsole::Error("(state error) ZTR tried to double Start() a session.");
    // Equal outputs mark a continued session, also after a refused resume; AfterMultitaskIn
    // compares them and then queues neither a close nor a start record.
    started = previous = *current;
}

void SessionMan::Pause(bool serialize) {
    // Past this check the current slot exists, so the pointer from CurrentSlot can be used without
    // a test.
    if (DetectInitError()) return;
    if (!CurrentSlot()->TryPause(base::DateTime::UtcNow().Ticks())) {
        Ostrel::Qonsole::Error("(state error) ZTR tried to double Pause() a session.");
        return;
    }
    if (serialize && !TrySerialize()) {
        Ostrel::Qonsole::Error("(on Pause) ZTR failed to serialize sessions via Ostrel.Filesystem :(");
    }
}

bool SessionMan::Close(Session& closed, Session& previous) {
    if (DetectInitError()) {
        closed = previous = Session();
        return false;
    }
    // A refused close is only logged: the ring is still written and the sessions handed out, so
    // false stands for an unusable ring alone.
    if (!CurrentSlot()->TryClose(base::DateTime::UtcNow().Ticks())) {
        Ostrel::Qonsole::Error("(state error) ZTR tried to double Close() a session.");
    }
    if (!TrySerialize()) Ostrel::Qonsole::Error("(on Close) ZTR failed to serialize sessions via Ostrel.Filesystem :(");
    closed = Current();
    previous = Previous();
    return true;
}

const Session& SessionMan::Current() const {
    if (m_Index < 0 || static_cast<size_t>(m_Index) >= m_Sessions.size()) return EmptySession();
    return m_Sessions[static_cast<size_t>(m_Index)];
}

const Session& SessionMan::Previous() const {
    if (m_Sessions.empty()) return EmptySession();
    // From index 0 this reaches slot 3. A ring shorter than that has no such slot and gives the
    // empty session.
    const int32_t before = Mod(m_Index - 1, MAX_RETAINED_SESSIONS);
    if (static_cast<size_t>(before) >= m_Sessions.size()) return EmptySession();
    return m_Sessions[static_cast<size_t>(before)];
}

Session* SessionMan::CurrentSlot() {
    if (m_Index < 0 || static_cast<size_t>(m_Index) >= m_Sessions.size()) return nullptr;
    return &m_Sessions[static_cast<size_t>(m_Index)];
}

bool SessionMan::BornToday() const {
    constexpr int64_t day = base::TimeSpan::TicksPerDay;
    // Integer division drops the time of day on both sides, so two times match when they share a
    // whole day.
    return m_BirthDay / day == Ostrel::DateTimes::Today().Ticks() / day;
}

bool SessionMan::TrySerialize() {
    m_SerializedWith = ZelkorCloud::Advanced::ClientVersion().ToString();
    // The ring is filled before the index is reduced, because Mod divides by its size.
    if (m_Sessions.empty()) m_Sessions.assign(MAX_RETAINED_SESSIONS, Session());
    m_Index = Mod(m_Index, static_cast<int32_t>(m_Sessions.size()));
    if (!ClientJson::TryWriteFile(SerializedPath(), *this)) return false;
    // Without the new time, the next TryDeserialize would take this write for a foreign change and
    // parse the file again.
    RememberWriteTime();
    return true;
}

void SessionMan::RememberWriteTime() {
    Ostrel::FileEntry file;
    try {
        // No path is passed: the entry is the one the file system layer reports as last modified,
        // so this method is called directly after a write or a touch.
        if (Ostrel::Filesystem::TryGetLastModified(file)) {
            m_LastWriteTime = engine::File::GetLastWriteTimeUtc(file.FullName);
            return;
        }
    } catch (const std::exception&) {
        // Reported below like a missing file.
    }
    Ostrel::Qonsole::ErrorOnce("Wrote to path \"" + SerializedPath() + "\" but could not fetch the FileInfo?");
}

bool SessionMan::TryDeserialize() {
    const std::string path = SerializedPath();
    try {
        // An equal write time means the file has not changed since this object last wrote or read
        // it, so the ring in memory stands, with changes not yet written.
        if (m_LastWriteTime && engine::File::Exists(path) &&
            engine::File::GetLastWriteTimeUtc(path) == *m_LastWriteTime) {
            return true;
        }
    } catch (const std::exception&) {
        // Read the file below.
    }
    // Reading into a separate object leaves this one untouched when the file is broken or holds a
    // time out of range.
    SessionMan loaded;
    if (!ClientJson::TryReadFile(path, loaded) || !HoldsOnlyDates(loaded.m_Sessions)) return false;
    Assign(loaded);
    // Assign ignores an empty ring, so this is reached with no sessions only when memory held none
    // either.
    if (m_Sessions.empty()) return false;
    NormaliseRing();
    if (Ostrel::Filesystem::TryTouch(path)) RememberWriteTime();
    return true;
}

void SessionMan::Assign(const SessionMan& other) {
    if (other.m_Sessions.empty()) return;
    m_SerializedWith = other.m_SerializedWith;
    m_BirthDay = other.m_BirthDay;
    m_EventCount = other.m_EventCount;
    m_SessionCount = other.m_SessionCount;
    m_Sessions = other.m_Sessions;
    m_Index = other.m_Index;
    // The later write time wins. An object just read from the file has none, so the time already
    // held here stays.
    if (other.m_LastWriteTime && (!m_LastWriteTime || *other.m_LastWriteTime > *m_LastWriteTime)) {
        m_LastWriteTime = other.m_LastWriteTime;
    }
}

void SessionMan::NormaliseRing() {
    const auto length = static_cast<int32_t>(m_Sessions.size());
    // The ring must not be empty, as Mod divides by its length; TryDeserialize checks this before
    // the call.
    const int32_t index = Mod(m_Index, length);
    if (length == MAX_RETAINED_SESSIONS) {
        m_Index = index;
        return;
    }
    // The current session and the ones before it keep their order around the new index.
    std::vector<Session> ring(MAX_RETAINED_SESSIONS);
    const int32_t newIndex = index % MAX_RETAINED_SESSIONS;
    // Walks back from the current session and drops what does not fit. With six slots and index 5
    // the new index is 1, and old slots 5, 4, 3, 2 land in 1, 0, 3, 2.
    for (int32_t back = 0; back < std::min(length, MAX_RETAINED_SESSIONS); ++back) {
        ring[static_cast<size_t>(Mod(newIndex - back, MAX_RETAINED_SESSIONS))] =
            std::move(m_Sessions[static_cast<size_t>(Mod(index - back, length))]);
    }
    m_Sessions = std::move(ring);
    m_Index = newIndex;
}

void SessionMan::DoFreshStart(int64_t now) {
    base::DateTime birth;
    // The birth date lives in the preferences, apart from the session file, so losing that file
    // does not make the install look new.
    if (!Ostrel::DateTimes::TryGetPlayerPref(PREFKEY_BIRTHDAY, birth)) {
        birth = base::DateTime(now, base::DateTimeKind::Utc);
        Ostrel::DateTimes::SetPlayerPref(birth, PREFKEY_BIRTHDAY);
        engine::PlayerPrefs::Save();
    }
    m_BirthDay = birth.Ticks();
    // The request sends m_BirthDay, so the field must be set first.
    RequestBirthdate();
    m_Index = 0;
    m_Sessions.assign(MAX_RETAINED_SESSIONS, Session());
    // The counter is not reset, so a ring rebuilt in a running client goes on with the numbering.
    m_Sessions[0] = Session(now, PostIncrement(m_SessionCount), std::nullopt);
}

void SessionMan::RequestBirthdate() {
    const auto seconds = static_cast<int64_t>(Ostrel::DateTimes::ToUnixSeconds(BirthDay()));
    const auto promise =
        ZelkorCloud::Endpoints().GetUserBirthdate(engine::Engine::Current().web(), Ostrel::DeviceSpy::UDID(), seconds);
    // The reply may arrive after this object is gone. The weak token has then expired, and the
    // reply is dropped before any member is touched.
    promise->AddSucceeded([this, alive = m_Alive.Watch()](const std::string& body) {
        if (alive.lock()) ReceiveBirthdate(body);
    });
    promise->AwaitRoutine();
}

bool SessionMan::DetectInitError() const {
    if (!m_Sessions.empty() && m_Index >= 0 && static_cast<size_t>(m_Index) < m_Sessions.size()) return false;
    Ostrel::Qonsole::Error("(init error) we're still seeing the code stripping issue...");
    return true;
}

void SessionMan::ReceiveBirthdate(const std::string& response) {
    RecordMap reply = ClientJson::ReadObject(response);
    int64_t seconds = 0;
    bool found = false;
    // The map is pooled and must go back on both paths, so an error from the lookup is passed on
    // only after the return.
    try {
        found = Ostrel::Lists::Find(reply.get(), std::string("birth_date"), seconds);
    } catch (...) {
        InternalPools::Return(std::move(reply));
        throw;
    }
    InternalPools::Return(std::move(reply));
    if (!found)
        throw ZTRClientException(typeid(SessionMan), "ReceiveBirthdate(): response did not contain \"birth_date\"!");
    const base::DateTime birth = base::DateTime::FromUnixTimeSeconds(seconds);
    Ostrel::DateTimes::SetPlayerPref(birth, PREFKEY_BIRTHDAY);
    engine::PlayerPrefs::Save();
    m_BirthDay = birth.Ticks();
    // The column as every later launch computes it from the birth date (year
    // one, the unset time, reads 0 there).
    Schema::OverrideBase("birth_date", Schema::UnixSeconds(m_BirthDay));
    // BornToday reads m_BirthDay, so this has to follow the assignment of the new date.
    Schema::OverrideBase("device_new", BornToday());
}

}  // namespace Quellix::ZTR
