#pragma once
// The client's sessions: the four newest in a ring kept in the session file
// ("ztr/sm" in the persistent data folder), the session and event counters
// since install, and the install birth date every record carries. At every
// focus gain Start continues the current session (within the grace, before
// the UTC date line, in the same process) or begins a new one; focus loss
// pauses it, quitting closes it. Times come from the engine's UTC clock.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/FieldTable.h"
#include "framework/ztr/Session.h"

namespace Quellix::ZTR {

class SessionMan {
public:
    static constexpr int32_t MAX_RETAINED_SESSIONS = 4;
    static constexpr std::string_view PREFKEY_BIRTHDAY = "ZTR.BirthDay";

    // The persistent data folder followed by "/ztr/sm".
    static std::string SerializedPath();

    // At focus gain: the started (or resumed) session and the one before it.
    void Start(Session& started, Session& previous);
    // At focus loss.
    void Pause(bool serialize);
    // At quit: the closed session and the one before it; false when the ring is unusable.
    bool Close(Session& closed, Session& previous);

    // The session in the current slot and in the slot before it; an empty
    // session when the ring or the slot is missing.
    const Session& Current() const;
    const Session& Previous() const;
    int32_t IncrementEventCounter() { return ++m_EventCount; }

    base::DateTime BirthDay() const { return base::DateTime(m_BirthDay, base::DateTimeKind::Utc); }
    // The birth date falls on today's UTC date.
    bool BornToday() const;

    bool TrySerialize();
    bool TryDeserialize();
    void Assign(const SessionMan& other);
    void DoFreshStart(int64_t now);
    bool DetectInitError() const;
    // A reply of the back end's birth-date service; raises ZTRClientException
    // when it holds no "birth_date" (and the parser's error for a text it
    // cannot read), changing nothing.
    void ReceiveBirthdate(const std::string& response);

    // For tests and tools.
    int32_t EventCount() const { return m_EventCount; }
    int32_t SessionCount() const { return m_SessionCount; }
    int32_t Index() const { return m_Index; }
    const std::vector<Session>& Sessions() const { return m_Sessions; }
    const std::string& SerializedWith() const { return m_SerializedWith; }

private:
    // Copies watch their own life: a reply never reaches a copy's original.
    class AliveToken {
    public:
        AliveToken() = default;
        AliveToken(const AliveToken&) : AliveToken() {}
        AliveToken& operator=(const AliveToken&) { return *this; }
        std::weak_ptr<const bool> Watch() const { return m_Alive; }

    private:
        std::shared_ptr<const bool> m_Alive = std::make_shared<const bool>(true);
    };

    Session* CurrentSlot();
    // Brings the ring to four slots around the current session.
    void NormaliseRing();
    void RememberWriteTime();
    void RequestBirthdate();

    std::string m_SerializedWith;
    int64_t m_BirthDay = 0;
    int32_t m_EventCount = 0;
    int32_t m_SessionCount = 0;
    int32_t m_Index = 0;
    std::vector<Session> m_Sessions;
    std::optional<base::DateTime> m_LastWriteTime;
    bool m_AlreadyStarted = false;
    AliveToken m_Alive;

    VORNAK_FRIEND_FIELD_TABLE(SessionMan, VORNAK_PRIVATE_FIELD(m_SerializedWith), VORNAK_PRIVATE_FIELD(m_BirthDay),
                              VORNAK_PRIVATE_FIELD(m_EventCount), VORNAK_PRIVATE_FIELD(m_SessionCount),
                              VORNAK_PRIVATE_FIELD(m_Index), VORNAK_PRIVATE_FIELD(m_Sessions), ::base::Serializable,
                              ::base::ReferenceType)
};

}  // namespace Quellix::ZTR
